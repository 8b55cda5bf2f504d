// An installed game keeps its home folders for as long as it runs.
#include <gtest/gtest.h>

#include "game_folder_fixture.h"

namespace kelvaro::testing {
namespace {

class HomeFoldersTest : public GameFolderTest {};

TEST_F(HomeFoldersTest, AFinishedGameGoingBackToTheMainMenuKeepsTheHomeFolders) {
  App& app = Run();
  app.view.HomeConfigFolder = (folder_ / "home-config").string();
  app.view.HomeDataFolder = (folder_ / "home-data").string();
  ASSERT_TRUE(app.backToMainMenu);
  app.backToMainMenu(app);
  EXPECT_EQ(app.view.ScreenState, ssMainMenu);
  EXPECT_EQ(app.view.HomeConfigFolder, (folder_ / "home-config").string());
  EXPECT_EQ(app.view.HomeDataFolder, (folder_ / "home-data").string());
}

}  // namespace
}  // namespace kelvaro::testing

// An installed game keeps its home folders for as long as it runs.
#include <gtest/gtest.h>

#include "game_folder_fixture.h"

namespace kelvaro::testing {
namespace {

class HomeFoldersTest : public GameFolderTest {};

TEST_F(HomeFoldersTest, AFinishedGameGoingBackToTheMainMenuKeepsTheHomeFolders) {
  App& app = Run();
  app.game.HomeConfigFolder = (folder_ / "home-config").string();
  app.game.HomeDataFolder = (folder_ / "home-data").string();
  ASSERT_TRUE(app.backToMainMenu);
  app.backToMainMenu(app);
  EXPECT_EQ(app.game.ScreenState, ssMainMenu);
  EXPECT_EQ(app.game.HomeConfigFolder, (folder_ / "home-config").string());
  EXPECT_EQ(app.game.HomeDataFolder, (folder_ / "home-data").string());
}

}  // namespace
}  // namespace kelvaro::testing

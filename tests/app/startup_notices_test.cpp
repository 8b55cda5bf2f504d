// What start-up tells the player: every line of kelvaro.ini it could not take
// as written and a skin it could not load, together in one box; a broken
// chosen skin gives way to the space skin, a broken space skin stops.
#include <gtest/gtest.h>

#include <string>

#include "game_folder_fixture.h"

namespace kelvaro::testing {
namespace {

class StartupNoticesTest : public GameFolderTest {};

TEST_F(StartupNoticesTest, EveryNoticeShowsInOneBoxAndABrokenSkinGivesWayToSpace) {
  MirrorSkin(game_ / "Skins" / "aurora", folder_ / "Skins" / "aurora", "Grounds/5.bmp");
  WriteSettingsFile("aurora\r\nSound\r\nplanet names\r\nfade players\r\n12abc\r\n");
  App& app = Run(false);
  ASSERT_TRUE(app.ErrorShown());
  const std::string box = app.MessageBox().Message();
  for (const char* told :
       {"kelvaro.ini, line 2 (\"Sound\") is neither \"sound\" nor \"no sound\": the sound is off.",
        "kelvaro.ini, line 5 (\"12abc\") is not a whole number from 1 to 1000000: the start money "
        "is 1500.",
        "The skin \"aurora\" cannot be used: Cannot open file ",
        "Grounds/5.bmp. The space skin "
        "is used."}) {
    EXPECT_NE(box.find(told), std::string::npos) << told << "\nin: " << box;
  }
  // One box for all: a single OK and the game goes on, in the space skin.
  app.KeyAcknowledge();
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_EQ(host_.closes, 0);
  EXPECT_EQ(app.view.ScreenState, ssLogo);
  EXPECT_EQ(app.view.SkinName, "space");
  EXPECT_EQ(app.ui.LoadedSkin, "space");
  EXPECT_EQ(app.view.StartMoney, 1500);
  EXPECT_EQ(app.view.SoundOn, 0);
  // The menus were made with the space skin's pictures: a game can start.
  StartGame();
  EXPECT_EQ(app.game.Player(1).Money, 1500);
}

TEST_F(StartupNoticesTest, ABrokenSkinWithoutItsCoordinatesGivesWayToo) {
  MirrorSkin(game_ / "Skins" / "aurora", folder_ / "Skins" / "aurora", "Data/coordinates.txt");
  WriteSettingsFile("aurora\r\nsound\r\nplanet names\r\nfade players\r\n2000\r\n");
  App& app = Run(false);
  ASSERT_TRUE(app.ErrorShown());
  EXPECT_EQ(app.MessageBox().Message().rfind("The skin \"aurora\" cannot be used: ", 0), 0u);
  app.KeyAcknowledge();
  EXPECT_EQ(app.view.ScreenState, ssLogo);
  EXPECT_EQ(app.ui.LoadedSkin, "space");
  EXPECT_EQ(app.view.StartMoney, 2000);
}

TEST_F(StartupNoticesTest, ABrokenSpaceSkinIsNamedAndStopsTheProgram) {
  std::filesystem::remove(folder_ / "Skins" / "space");
  MirrorSkin(game_ / "Skins" / "space", folder_ / "Skins" / "space", "Dice/3.bmp");
  App& app = Run(false);
  ASSERT_TRUE(app.ErrorShown());
  const std::string& box = app.MessageBox().Message();
  EXPECT_EQ(box.rfind("The space skin cannot be loaded, and the game cannot start without it: "
                      "Cannot open file ",
                      0),
            0u)
      << box;
  EXPECT_NE(box.find("Dice/3.bmp"), std::string::npos) << box;
  EXPECT_NE(app.view.ScreenState, ssLogo);
  app.KeyAcknowledge();
  EXPECT_EQ(host_.closes, 1);
}

TEST_F(StartupNoticesTest, AGoodFileShowsNoBox) {
  WriteSettingsFile("space\r\nno sound\r\nno planet names\r\nfade players\r\n1500\r\n");
  App& app = Run();
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_EQ(app.view.ScreenState, ssLogo);
}

}  // namespace
}  // namespace kelvaro::testing

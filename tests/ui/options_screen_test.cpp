#include "ui/options_screen.h"

#include <string>

#include "core/errors.h"
#include "files/saved_games.h"
#include "menu_fixture.h"

namespace kelvaro::testing {
namespace {

// Where the options' sprites stand.
constexpr int kBackX = 0, kBackY = 600 - kButtonH;
constexpr int kLoadX = 168, kDeleteX = 256, kSaveX = 344, kFileY = 472;
constexpr int kSoundX = 460, kSoundY = 330, kNamesY = 370;

class OptionsTest : public MenuTest {
 protected:
  void SaveFiles(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string n = (i < 10 ? "game0" : "game") + std::to_string(i);
      folder.Write("Save/" + n + ".sav", std::string(kSaveRecordSize, '\0'));
    }
  }
  // The main menu's options button.
  void OpenFromMainMenu() { Click(335, 280); }
  // Into a game through the set-up, then the board's options button.
  void OpenFromBoard() {
    Click(335, 200);
    Click(120, 240);
    Click(335, 470);
    ASSERT_EQ(view.ScreenState, ssBoard);
    OpenOptions(options(), true);
  }
  // The centre of a file label (the test layer measures 11 pixels a character).
  void ClickFileLabel(int i) { Click(186, 154 + 20 * i + 3); }
  int VisibleFileLabels() const {
    int n = 0;
    for (const TextLabel* l : set->options.FileLabels) n += l->Visible;
    return n;
  }
};

TEST_F(OptionsTest, TheFifteenthSavedGameHasNoLabelButItsNameStillLoads) {
  SaveFiles(20);
  OpenFromBoard();
  EXPECT_EQ(VisibleFileLabels(), 14);
  // Labels name the games without ".sav", then the day and time they were saved.
  EXPECT_EQ(options().FileLabels[1]->Text.substr(0, 9), "game02   ");
  EXPECT_EQ(options().FileLabels[1]->Text, SavedGameLabel(view, "game02.sav"));
  EXPECT_EQ(options().FileLabels[1]->Text.size(), 9u + 16u);  // YYYY-MM-DD HH:MM
  // The game in the name box is the chosen one.
  EXPECT_EQ(options().FileLabels[0]->Text, "> " + SavedGameLabel(view, "game01.sav"));
  EXPECT_EQ(options().FileLabels[13]->Text.substr(0, 6), "game14");
  EXPECT_EQ(options().EFileName->Text(), "game01");
  EXPECT_TRUE(options().LoadAvailable);
  EXPECT_TRUE(options().SaveAvailable);
  // Typed: a name beyond the labels, then one that is not there.
  Click(300, 440);
  ASSERT_EQ(controls.Focus(), options().EFileName);
  for (int i = 0; i < 10; ++i) controls.KeyDown(ControlKey::Backspace);
  controls.TextInput("game17.sav");
  EXPECT_TRUE(options().LoadAvailable);
  EXPECT_TRUE(options().DeleteAvailable);
  controls.TextInput("x");
  EXPECT_FALSE(options().LoadAvailable);
  EXPECT_FALSE(options().DeleteAvailable);
  EXPECT_TRUE(options().SaveAvailable);
}

TEST_F(OptionsTest, FromTheMainMenuSaveIsNeverAvailable) {
  SaveFiles(3);
  OpenFromMainMenu();
  ASSERT_EQ(view.ScreenState, ssOptions);
  EXPECT_FALSE(menus().BNewGame->Visible);
  EXPECT_FALSE(options().SaveAvailable);
  EXPECT_FALSE(options().EFileName->Enabled);
  EXPECT_TRUE(options().LoadAvailable);
  ClickFileLabel(1);
  EXPECT_EQ(options().EFileName->Text(), "game02");
  EXPECT_FALSE(options().SaveAvailable);
  // Typing into the disabled box does nothing, and the save button neither.
  Click(300, 440);
  controls.TextInput("new");
  EXPECT_EQ(options().EFileName->Text(), "game02");
  Click(kSaveX + 5, kFileY + 5);
  EXPECT_EQ(ListSavedGames(view).size(), 3u);
  // Deleting re-reads the list; Save stays off.
  Click(kDeleteX + 5, kFileY + 5);
  EXPECT_EQ(ListSavedGames(view).size(), 2u);
  EXPECT_EQ(VisibleFileLabels(), 2);
  EXPECT_FALSE(options().SaveAvailable);
  Draw();
  EXPECT_EQ(options().BSave->ImageIndex, 6);
  // Back to the main menu.
  Click(kBackX + 1, kBackY + 1);
  EXPECT_EQ(view.ScreenState, ssMainMenu);
  EXPECT_TRUE(menus().BNewGame->Visible);
  EXPECT_FALSE(options().FilePanel->Visible);
  EXPECT_EQ(options().EFileName->Text(), "");
}

TEST_F(OptionsTest, NoSavedGamesLeavesEverythingUnavailableUntilANameIsTyped) {
  OpenFromBoard();
  EXPECT_EQ(VisibleFileLabels(), 0);
  EXPECT_FALSE(options().LoadAvailable || options().DeleteAvailable || options().SaveAvailable);
  EXPECT_TRUE(options().EFileName->Enabled);
  Click(kLoadX + 5, kFileY + 5);  // nothing to load: nothing happens
  EXPECT_EQ(view.ScreenState, ssOptions);
  Click(300, 440);
  controls.TextInput("first");
  EXPECT_TRUE(options().SaveAvailable);
  EXPECT_FALSE(options().LoadAvailable);
}

TEST_F(OptionsTest, SaveUnderATypedNameThenLoadItBackFromTheMainMenusOptions) {
  OpenFromBoard();
  EXPECT_FALSE(ui.PlanetSprites[0]->Visible);
  game.Player(1).Money = 1234;
  game.Pot = 250;
  Click(300, 440);
  controls.TextInput("my game");
  Click(kSaveX + 5, kFileY + 5);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Save" / "my game.sav"));
  EXPECT_EQ(options().FileLabels[0]->Text.substr(0, 9), "> my game");
  EXPECT_EQ(options().EFileName->Text(), "my game");  // the name just saved stays
  EXPECT_EQ(view.ScreenState, ssOptions);             // saving stays on the options
  Click(kBackX + 1, kBackY + 1);
  EXPECT_EQ(view.ScreenState, ssBoard);
  EXPECT_TRUE(ui.PlanetSprites[0]->Visible);

  // A later run: the main menu's options load the game straight to the board.
  game.Player(1).Money = 1;
  game.Pot = 0;
  game.NoGameRunning = 1;
  view.ScreenState = ssMainMenu;
  ShowPlanets(ui, false);
  ShowMainMenu(menus(), true);
  OpenFromMainMenu();
  EXPECT_EQ(options().EFileName->Text(), "my game");
  Click(kLoadX + 5, kFileY + 5);
  EXPECT_EQ(view.ScreenState, ssBoard);
  EXPECT_TRUE(view.Timers.Enabled(FrameTimer));
  EXPECT_EQ(game.NoGameRunning, 0);
  EXPECT_EQ(game.Player(1).Money, 1234);
  EXPECT_EQ(game.Pot, 250);
  EXPECT_TRUE(ui.PlanetSprites[39]->Visible);
  EXPECT_FALSE(menus().BNewGame->Visible);
  EXPECT_FALSE(options().FilePanel->Visible);
  EXPECT_FALSE(options().BLoad->Visible);
  EXPECT_EQ(VisibleFileLabels(), 0);
}

TEST_F(OptionsTest, AFailedLoadLeavesTheScreenAndTheGame) {
  folder.Write("Save/short.sav", "too short");
  OpenFromBoard();
  const Game before = game;
  EXPECT_THROW(Click(kLoadX + 5, kFileY + 5), GameError);
  EXPECT_EQ(view.ScreenState, ssOptions);
  EXPECT_EQ(game.Players, before.Players);
  EXPECT_TRUE(options().FilePanel->Visible);
}

TEST_F(OptionsTest, SwitchesGoIntoTheSettingsFileAtExit) {
  OpenFromMainMenu();
  ASSERT_EQ(view.SoundOn, 1);
  ASSERT_EQ(view.ShowPlanetNames, 0);
  ui.MouseX = kSoundX + 1;
  ui.MouseY = kSoundY + 1;
  Draw();
  EXPECT_EQ(options().BSound->ImageIndex, 1);  // on, under the pointer
  Click(kSoundX + 1, kSoundY + 1);
  Click(kSoundX + 1, kNamesY + 1);
  EXPECT_EQ(view.SoundOn, 0);
  EXPECT_EQ(view.ShowPlanetNames, 1);
  Draw();
  EXPECT_EQ(options().BSound->ImageIndex, 2);  // off
  EXPECT_EQ(options().BNames->ImageIndex, 5);  // on, under the pointer
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "kelvaro.ini"));
  Click(kBackX + 1, kBackY + 1);
  Click(335, 360);  // exit
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(folder.Read("kelvaro.ini"),
            "space\r\nno sound\r\nplanet names\r\nfade players\r\n1500\r\n");
}

TEST_F(OptionsTest, MoreThanEightSkinsOfferTheFirstEightAndAChoiceIsWrittenAtOnce) {
  for (const char* s :
       {"amber", "aurora", "comet", "dusk", "ember", "frost", "glow", "halo", "ion", "jade"}) {
    std::filesystem::create_directories(folder.path() / "Skins" / s);
  }
  int loads = 0;
  std::string loadedSkin;
  options().LoadSkin = [&] {
    ++loads;
    loadedSkin = view.SkinName;
  };
  OpenFromMainMenu();
  int shown = 0;
  for (const TextLabel* l : options().SkinLabels) shown += l->Visible;
  EXPECT_EQ(shown, 8);
  EXPECT_EQ(options().SkinLabels[7]->Text, "halo");
  EXPECT_EQ(options().SkinLabels[1]->X, 592);
  EXPECT_EQ(options().SkinLabels[7]->Y, 248);
  Click(594, 252);  // halo
  EXPECT_EQ(view.SkinName, "halo");
  EXPECT_TRUE(view.Timers.Enabled(TimerChangeSkin));
  EXPECT_EQ(loads, 0);  // the change comes with the timer
  TimerChangeSkinTimer(options());
  EXPECT_FALSE(view.Timers.Enabled(TimerChangeSkin));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(loadedSkin, "halo");
  EXPECT_EQ(folder.Read("kelvaro.ini").substr(0, 6), "halo\r\n");
  // The skin in use again: loaded again, written again.
  std::filesystem::remove(folder.path() / "kelvaro.ini");
  Click(594, 252);
  TimerChangeSkinTimer(options());
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "kelvaro.ini"));
}

TEST_F(OptionsTest, ThePointerOnAPanelStopsTheFrameAndLabelsTurnYellow) {
  SaveFiles(2);
  OpenFromBoard();
  ASSERT_TRUE(view.Timers.Enabled(FrameTimer));
  const int flips = surface.FlipCount;
  EXPECT_TRUE(controls.MouseMove(400, 130));  // the file panel's background
  EXPECT_FALSE(view.Timers.Enabled(FrameTimer));
  EXPECT_EQ(surface.FlipCount, flips + 1);  // drawn once more
  // (The second row: the first is the chosen game's, marked in its own colour.)
  EXPECT_TRUE(controls.MouseMove(186, 177));
  EXPECT_EQ(options().FileLabels[1]->Color, clYellow);
  EXPECT_TRUE(controls.MouseMove(400, 130));
  EXPECT_EQ(options().FileLabels[1]->Color, clWhite);
  EXPECT_TRUE(controls.MouseMove(690, 300));   // the skins panel
  EXPECT_FALSE(controls.MouseMove(700, 500));  // the surface's own
}

TEST_F(OptionsTest, OnlyTheChosenSavedGameIsMarkedAndOnlyThePointedOneIsYellow) {
  SaveFiles(3);
  OpenFromBoard();
  const auto marked = [this] {
    std::vector<int> rows;
    for (int i = 0; i < 3; ++i) {
      if (options().FileLabels[i]->Text.rfind("> ", 0) == 0) rows.push_back(i);
    }
    return rows;
  };
  EXPECT_EQ(marked(), std::vector<int>{0});
  EXPECT_EQ(options().FileLabels[0]->Color, clLime);
  // A click on a row chooses it; a typed name that is listed does too.
  const Rect row2 = options().FileLabels[2]->Bounds(controls.Text);
  controls.Click(row2.Left + 2, row2.Top + 2);
  EXPECT_EQ(marked(), std::vector<int>{2});
  options().EFileName->SetText("game02");
  EXPECT_EQ(marked(), std::vector<int>{1});
  options().EFileName->SetText("game0");
  EXPECT_TRUE(marked().empty());
  // The pointer going from row to row and off the panels leaves no row yellow.
  for (int i = 0; i < 3; ++i) {
    const Rect r = options().FileLabels[i]->Bounds(controls.Text);
    controls.MouseMove(r.Left + 2, r.Top + 2);
  }
  EXPECT_EQ(options().FileLabels[2]->Color, clYellow);
  EXPECT_EQ(options().FileLabels[0]->Color, clWhite);
  EXPECT_EQ(options().FileLabels[1]->Color, clWhite);
  controls.MouseMove(700, 500);  // the surface
  for (int i = 0; i < 3; ++i) EXPECT_EQ(options().FileLabels[i]->Color, clWhite);
}

TEST_F(OptionsTest, InANetworkGameOnlyTheSkinsAndBackAreOffered) {
  SaveFiles(2);
  OpenFromBoard();
  Click(kBackX + 1, kBackY + 1);
  game.NetworkGame = 1;
  OpenOptions(options(), true);
  EXPECT_TRUE(options().FilePanel->CoverShown);
  EXPECT_FALSE(options().EFileName->Enabled);
  EXPECT_FALSE(options().BSound->Visible);
  const std::uint8_t sound = view.SoundOn;
  Click(kSoundX + 1, kSoundY + 1);
  EXPECT_EQ(view.SoundOn, sound);
  Click(kLoadX + 5, kFileY + 5);
  EXPECT_EQ(view.ScreenState, ssOptions);
  ClickFileLabel(0);  // under the cover
  EXPECT_EQ(options().EFileName->Text(), "game01");
  Click(kDeleteX + 5, kFileY + 5);
  EXPECT_EQ(ListSavedGames(view).size(), 2u);
}

TEST_F(OptionsTest, AScreenThatOnlySwitchesToTheOptionsGetsThemOpenedOnTheNextFrame) {
  SaveFiles(1);
  Click(335, 200);
  Click(120, 240);
  Click(335, 470);
  view.ScreenState = ssOptions;  // the board's options button
  Draw();
  EXPECT_TRUE(options().FilePanel->Visible);
  EXPECT_TRUE(options().SaveAvailable);
  EXPECT_FALSE(ui.PlanetSprites[5]->Visible);
  Click(kBackX + 1, kBackY + 1);
  EXPECT_EQ(view.ScreenState, ssBoard);
  EXPECT_TRUE(ui.PlanetSprites[5]->Visible);
}

}  // namespace
}  // namespace kelvaro::testing

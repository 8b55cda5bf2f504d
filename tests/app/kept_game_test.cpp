// The game kept when the program is left: the main menu continues it, a new
// or another game asks before taking its place, every game's first human turn
// is kept, and a game that is won lets its copy go.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "files/saved_games.h"
#include "game_folder_fixture.h"

namespace kelvaro::testing {
namespace {

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KeptGameTest : public GameFolderTest {
 protected:
  // The logo clicked away: the main menu.
  void ToMainMenu() {
    app_->PointerClick(400, 300);
    app_->FrameTimerTick();
    ASSERT_EQ(app_->view.ScreenState, ssMainMenu);
  }
  // New game, single player, Start.
  void PressStart() {
    ClickSprite(menus_->menus.BNewGame);
    app_->FrameTimerTick();
    ClickSprite(menus_->menus.NGSingle);
    app_->FrameTimerTick();
    ClickSprite(menus_->menus.SetupStart);
  }
};

TEST_F(KeptGameTest, ContinueTakesUpTheKeptGameAndANewGameAsksBeforeReplacingIt) {
  // No kept game: no Continue.
  Run();
  ToMainMenu();
  EXPECT_FALSE(menus_->menus.BContinue->Visible);

  // A game left on the board is kept.
  PressStart();
  ASSERT_FALSE(app_->ErrorShown());
  ASSERT_EQ(app_->view.ScreenState, ssBoard);
  app_->game.Player(1).Money = 1234;
  app_->PointerClick(8 + 10, 488 + 10);  // exit
  ASSERT_EQ(host_.closes, 1);
  const std::string kept = Bytes(SaveFile("autosave.sav"));
  ASSERT_FALSE(kept.empty());

  // The next run offers it; a new game asks first, and Cancel keeps it.
  Run();
  ToMainMenu();
  EXPECT_TRUE(menus_->menus.BContinue->Visible);
  PressStart();
  ASSERT_TRUE(app_->ErrorShown());
  EXPECT_TRUE(app_->MessageBox().Asking());
  const std::string& question = app_->MessageBox().Message();
  EXPECT_EQ(question.rfind("Start a new game? The game kept from 20", 0), 0u) << question;
  EXPECT_NE(question.find(" is replaced."), std::string::npos) << question;
  BoxCancel();
  EXPECT_EQ(app_->view.ScreenState, ssLocalSetup);
  Play(300);
  EXPECT_EQ(Bytes(SaveFile("autosave.sav")), kept);

  // Back to the main menu: Continue loads it as it was left.
  app_->FrameTimerTick();
  ClickSprite(menus_->menus.SetupBack);
  app_->FrameTimerTick();
  ClickSprite(menus_->menus.NGBack);
  app_->FrameTimerTick();
  ASSERT_EQ(app_->view.ScreenState, ssMainMenu);
  ClickSprite(menus_->menus.BContinue);
  ASSERT_EQ(app_->view.ScreenState, ssBoard);
  EXPECT_EQ(app_->game.Player(1).Money, 1234);
  EXPECT_FALSE(menus_->menus.BContinue->Visible);
  EXPECT_TRUE(app_->ui.PlanetSprites[0]->Visible);

  // Another run: a new game with OK takes the kept game's place at its
  // first human turn.
  Run();
  ToMainMenu();
  PressStart();
  ASSERT_TRUE(app_->MessageBox().Asking());
  BoxOk();
  EXPECT_EQ(app_->view.ScreenState, ssBoard);
  Play(100);
  EXPECT_NE(Bytes(SaveFile("autosave.sav")), kept);
  EXPECT_EQ(app_->game.Player(1).Money, app_->view.StartMoney);
}

TEST_F(KeptGameTest, LoadingAnotherGameAsksLoadingTheKeptOneDoesNot) {
  Run();
  StartGame();
  SaveGame(app_->game, app_->view, "other");
  app_->PointerClick(84 + 10, 488 + 10);  // options
  app_->FrameTimerTick();
  ASSERT_EQ(app_->view.ScreenState, ssOptions);
  options().EFileName->SetText("other");
  ClickSprite(options().BLoad);
  ASSERT_TRUE(app_->MessageBox().Asking());
  EXPECT_EQ(app_->MessageBox().Message().rfind("Load \"other\"? The game kept from ", 0), 0u);
  BoxCancel();
  EXPECT_EQ(app_->view.ScreenState, ssOptions);
  options().EFileName->SetText("autosave");
  ClickSprite(options().BLoad);
  EXPECT_FALSE(app_->ErrorShown());
  EXPECT_EQ(app_->view.ScreenState, ssBoard);
}

TEST_F(KeptGameTest, TheFirstHumanTurnOfEveryGameIsKeptWhoeverStarts) {
  Run();
  StartGame();
  ASSERT_TRUE(std::filesystem::exists(SaveFile("autosave.sav")));
  // A game of its own with player 1 on turn too, loaded while no copy is kept.
  app_->game.Player(1).Money = 777;
  SaveGame(app_->game, app_->view, "same player");
  std::filesystem::remove(SaveFile("autosave.sav"));
  app_->PointerClick(84 + 10, 488 + 10);  // options
  app_->FrameTimerTick();
  options().EFileName->SetText("same player");
  ClickSprite(options().BLoad);
  ASSERT_FALSE(app_->ErrorShown());
  ASSERT_EQ(app_->view.ScreenState, ssBoard);
  ASSERT_EQ(app_->game.CurrentPlayer, 1);
  ASSERT_TRUE(std::filesystem::exists(SaveFile("autosave.sav")));
  Game back;
  ReadSaveFile(back, SaveFile("autosave.sav"));
  EXPECT_EQ(back.Player(1).Money, 777);
}

TEST_F(KeptGameTest, AWonGameLetsItsKeptCopyGo) {
  Run();
  StartGame();
  ASSERT_TRUE(std::filesystem::exists(SaveFile("autosave.sav")));
  Game& g = app_->game;
  // Player 2 is out; ending the turn leaves player 1 the winner.
  g.Player(2).Bankrupt = 1;
  g.Actions[actNext] = {true, true};
  g.Actions[actDice] = {false, false};
  app_->GameKeyDown(GameKey::EndOrOk);
  ASSERT_EQ(g.Winner, 1);
  EXPECT_FALSE(std::filesystem::exists(SaveFile("autosave.sav")));
  // The winner's card leads to a main menu with nothing to continue.
  app_->FrameTimerTick();
  app_->PointerClick(700, 550);
  ASSERT_EQ(app_->view.ScreenState, ssMainMenu);
  EXPECT_FALSE(menus_->menus.BContinue->Visible);
}

}  // namespace
}  // namespace kelvaro::testing

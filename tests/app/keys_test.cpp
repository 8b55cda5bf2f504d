// Keys press the buttons that are shown, with the same checks as the click,
// and the winner picture leads back to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/turn.h"
#include "files/saved_games.h"
#include "game_folder_fixture.h"

namespace kelvaro::testing {
namespace {

class KeysTest : public GameFolderTest {};

TEST_F(KeysTest, TheTurnsKeysActForThePlayerOnTurnOnly) {
  App& app = Run();
  StartGame();
  Game& g = app.game;
  View& v = app.view;
  ASSERT_TRUE(g.Current().Human);
  // Nothing to buy, nothing shown: B and Enter do nothing yet.
  EXPECT_TRUE(app.GameKeyDown(GameKey::Buy));
  EXPECT_EQ(g.Die1, 0);
  app.GameKeyDown(GameKey::Roll);
  EXPECT_GT(g.Die1, 0);
  EXPECT_TRUE(Walking(v));
  const Game walking = g;
  app.GameKeyDown(GameKey::Roll);  // no second roll while the ship walks
  EXPECT_EQ(g.Die1, walking.Die1);

  // A computer's turn: the keys are not the player's.
  Play(6000);
  g.CurrentPlayer = 2;
  g.Actions[actDice] = {true, true};
  g.Actions[actNext] = {true, true};
  const SaveRecord before = MakeSaveRecord(g);
  for (GameKey k : {GameKey::Roll, GameKey::EndOrOk, GameKey::Buy, GameKey::Trade}) {
    EXPECT_FALSE(app.GameKeyDown(k));
  }
  EXPECT_EQ(MakeSaveRecord(g), before);
  EXPECT_EQ(v.ScreenState, ssBoard);
}

TEST_F(KeysTest, AKeyPressedWhileTheShipWalksActsWhenItStands) {
  struct Case {
    const char* name;
    int die1, die2;
    int playerAfter;  // on turn once the walk is over
    bool cardShown;
  };
  // To a planet: Enter ends the turn as soon as the ship stands. To a news
  // square: Enter meant "end the turn", which a card on show does not allow;
  // the card stays for the player to read.
  const Case cases[] = {{"planet", 1, 2, 2, false}, {"news square", 1, 1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_ / "Save");  // a new game, nothing kept to ask about
    App& app = Run();
    StartGame();
    Game& g = app.game;
    ASSERT_EQ(g.Current().Position, 0);
    ASSERT_EQ(app.order.Request(1, MakeCommand(CommandKey::DIC, c.die1, c.die2)),
              Receipt::Performed);
    ASSERT_TRUE(WalkShown(app));
    EXPECT_TRUE(app.GameKeyDown(GameKey::EndOrOk));
    EXPECT_EQ(g.CurrentPlayer, 1);  // nothing yet: the ship is on its way
    EXPECT_EQ(app.keysAhead.size(), 1u);
    Play(3000);
    EXPECT_FALSE(WalkShown(app));
    EXPECT_TRUE(app.keysAhead.empty());
    EXPECT_EQ(g.CurrentPlayer, c.playerAfter);
    EXPECT_EQ(g.NewsDeck.Current > 0, c.cardShown);
  }
}

TEST_F(KeysTest, KeysAheadAreFewAndOnlyForTheTurnTheyWerePressedIn) {
  App& app = Run();
  StartGame();
  Game& g = app.game;
  ASSERT_EQ(app.order.Request(1, MakeCommand(CommandKey::DIC, 1, 2)), Receipt::Performed);
  for (int i = 0; i < 10; ++i) app.GameKeyDown(GameKey::Buy);
  EXPECT_EQ(app.keysAhead.size(), kKeysAhead);
  // The options opened meanwhile: the keys were for the board.
  app.PointerClick(84 + 10, 488 + 10);
  app.FrameTimerTick();
  ASSERT_EQ(app.view.ScreenState, ssOptions);
  // The walk comes to its end behind the options.
  app.view.WalkShown = app.view.WalkSquares.size() - 1;
  app.FrameTimerTick();
  app.AdvanceClock(10'000);
  EXPECT_TRUE(app.keysAhead.empty());
  EXPECT_EQ(g.Square(3).Owner, 0);
}

TEST_F(KeysTest, EscapeLeavesTheTradeAndOptionsScreens) {
  App& app = Run();
  StartGame();
  Game& g = app.game;
  View& v = app.view;
  g.Actions[actTrade] = {true, true};
  app.GameKeyDown(GameKey::Trade);
  ASSERT_EQ(v.ScreenState, ssTrade);
  app.GameKeyDown(GameKey::Back);
  EXPECT_EQ(v.ScreenState, ssBoard);
  app.PointerClick(84 + 10, 488 + 10);  // options
  app.FrameTimerTick();
  ASSERT_EQ(v.ScreenState, ssOptions);
  app.GameKeyDown(GameKey::Back);
  EXPECT_EQ(v.ScreenState, ssBoard);
}

TEST_F(KeysTest, HelpHoldsTheGameUntilAKeyAndScreenshotsArePngFiles) {
  App& app = Run();
  StartGame();
  app.GameKeyDown(GameKey::Help);
  EXPECT_TRUE(app.HelpShown());
  EXPECT_FALSE(app.NextWake().has_value());
  app.GameKeyDown(GameKey::Roll);  // only closes the help
  EXPECT_FALSE(app.HelpShown());
  EXPECT_EQ(app.game.Die1, 0);
  const std::filesystem::path shot = app.SaveScreenshot();
  EXPECT_EQ(shot.parent_path(), folder_ / "Screenshots");
  // Like the saved games, the player's own folder is private.
  EXPECT_EQ(std::filesystem::status(shot.parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  ASSERT_TRUE(std::filesystem::exists(shot));
  std::ifstream in(shot, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(KeysTest, AClickOnTheWinnerPictureGoesBackToTheMainMenu) {
  App& app = Run();
  StartGame();
  Game& g = app.game;
  View& v = app.view;
  g.Player(2).Bankrupt = 1;
  g.Winner = 1;
  g.Player(1).Money = 4000;
  app.FrameTimerTick();
  app.PointerClick(700, 550);
  EXPECT_EQ(v.ScreenState, ssMainMenu);
  EXPECT_EQ(g.NoGameRunning, 1);
  EXPECT_EQ(g.Winner, 0);
  EXPECT_EQ(g.Player(1).Money, g.StartMoney);
  EXPECT_TRUE(menus_->menus.BNewGame->Visible);
  EXPECT_FALSE(app.ui.PlanetSprites[0]->Visible);
  // A new game can be set up and started.
  app.FrameTimerTick();
  ClickSprite(menus_->menus.BNewGame);
  app.FrameTimerTick();
  ClickSprite(menus_->menus.NGSingle);
  app.FrameTimerTick();
  ClickSprite(menus_->menus.SetupStart);
  EXPECT_EQ(v.ScreenState, ssBoard);
  EXPECT_EQ(g.Player(2).Bankrupt, 0);
}

}  // namespace
}  // namespace kelvaro::testing

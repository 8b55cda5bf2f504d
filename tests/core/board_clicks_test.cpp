/*
 * Checks which clicks on the board areas are taken and what they change. In a local game
 * BoardAreaClick acts on the game at once, while in a network game the dice click only hands a
 * command text to the shell. RecordingShell stands in for the window and the network, keeping the
 * sent texts and the videos for the tests to read.
 */
#include "core/board_clicks.h"

#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;
using testing::RecordingShell;

TEST(BoardClicks, LocalDiceRollsAndRefusesDebt) {
  Game g = BoardGame();
  // The limit lies between -1 and 0: a player without money may still roll, one who owes may not.
  g.Current().Money = -1;
  EXPECT_FALSE(BoardAreaClick(g, BoardArea::Dice));
  EXPECT_EQ(g.TokenMoving, 0);
  g.Current().Money = 0;
  EXPECT_TRUE(BoardAreaClick(g, BoardArea::Dice));
  EXPECT_EQ(g.TokenMoving, 1);
  EXPECT_FALSE(BoardAreaClick(g, BoardArea::Dice));  // no second roll while walking
}

TEST(BoardClicks, NetworkClickSendsOnlyFromThePlayerOnTurnOnceAllStarted) {
  RecordingShell shell;
  Game g = BoardGame(2);
  g.shell = &shell;
  g.NetworkGame = 1;
  g.LocalSlot = 2;
  g.StartedCount = 2;
  // Slot 2 fails on the turn although both have started; below, slot 1 fails on the count, 1 of 2.
  EXPECT_FALSE(BoardAreaClick(g, BoardArea::Dice));
  g.LocalSlot = 1;
  g.StartedCount = 1;
  EXPECT_FALSE(BoardAreaClick(g, BoardArea::Dice));
  EXPECT_TRUE(shell.sent.empty());
  g.StartedCount = 2;
  EXPECT_TRUE(BoardAreaClick(g, BoardArea::Dice));
  ASSERT_EQ(shell.sent.size(), 1u);
  const std::string& s = shell.sent[0];
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s.substr(0, 4), "DIC ");
  EXPECT_TRUE(s[4] >= '1' && s[4] <= '6' && s[5] >= '1' && s[5] <= '6');
  EXPECT_EQ(g.TokenMoving, 0);  // only the command's arrival rolls
}

TEST(BoardClicks, BuyPlaysTheVideoOnTheClickingInstance) {
  RecordingShell shell;
  Game g = BoardGame();
  g.shell = &shell;
  g.Current().Position = 8;
  g.Actions[actBuyLand] = {true, true};
  EXPECT_TRUE(BoardAreaClick(g, BoardArea::Buy));
  EXPECT_EQ(g.Square(8).Owner, 1);
  EXPECT_EQ(shell.videos, std::vector<int>{8});
}

TEST(BoardClicks, CardOkAndFinishNeedTheirState) {
  Game g = BoardGame(2);
  EXPECT_FALSE(BoardAreaAccepts(g, BoardArea::CardOK));
  EXPECT_FALSE(BoardAreaAccepts(g, BoardArea::Finish));
  g.NewsDeck.Current = 3;
  EXPECT_TRUE(BoardAreaAccepts(g, BoardArea::CardOK));
  // A stale flag is not enough: the player must owe money with nothing left.
  g.Current().Bankrupt = 1;
  EXPECT_FALSE(BoardAreaAccepts(g, BoardArea::Finish));
  g.Current().Money = -10;
  EXPECT_TRUE(BoardAreaClick(g, BoardArea::Finish));
  // With two players, the one who finishes leaves the other as winner.
  EXPECT_EQ(g.Winner, 2);
}

}  // namespace
}  // namespace kelvaro

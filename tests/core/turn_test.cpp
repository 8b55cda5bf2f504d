#include "core/turn.h"

#include <map>
#include <vector>

#include "core/landing.h"
#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;

struct WalkCase {
  int from, d1, d2, to, bonus;
};

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

// The roll decides the walk's end, the launch pad's pay and the landing at
// once; the shell hears of the walk to show it.
TEST_P(WalkTest, EndsOnTargetWithStartBonus) {
  const WalkCase c = GetParam();
  testing::RecordingShell shell;
  Game g = BoardGame();
  g.shell = &shell;
  g.Current().Position = c.from;
  RollDice(g, c.d1, c.d2);
  EXPECT_EQ(g.DiceSum, c.d1 + c.d2);
  EXPECT_EQ(g.TargetSquare, c.to);
  EXPECT_FALSE(g.Actions[actDice].Enabled);
  EXPECT_FALSE(g.Actions[actDice].Visible);
  // The turn goes on from the landing, unless it asked for a card.
  EXPECT_EQ(g.Actions[actNext].Visible, g.CardDue == 0);
  EXPECT_EQ(g.Actions[actTrade].Visible, g.CardDue == 0);
  EXPECT_EQ(g.TokenMoving, 0);
  EXPECT_EQ(g.Current().Position, c.to);
  EXPECT_EQ(g.Current().Money, 1500 + c.bonus);
  EXPECT_EQ(shell.walks, (std::vector<testing::RecordingShell::Walked>{{1, c.from, c.to, false}}));
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, WalkTest,
    ::testing::Values(WalkCase{37, 2, 3, 2, 300},  // 38, 39, 0 (+300), 1, 2
                      WalkCase{33, 3, 4, 0, 600},  // ending on Start: the step and the square
                      WalkCase{0, 6, 6, 12, 0},    // double sixes are an ordinary roll
                      WalkCase{39, 1, 1, 1, 300},  // from the last square
                      WalkCase{10, 1, 2, 13, 0}));

TEST(Turn, ShipSendsToHospitalWithoutStartBonus) {
  testing::RecordingShell shell;
  Game g = BoardGame();
  g.shell = &shell;
  g.Current().Position = 25;
  RollDice(g, 2, 3);
  // Two walks to show: to the ship, then on to hospital.
  EXPECT_EQ(shell.walks, (std::vector<testing::RecordingShell::Walked>{
                             {1, 25, 30, false}, {1, 30, kHospitalSquare, false}}));
  const TPlayer& p = g.Current();
  EXPECT_EQ(p.Position, kHospitalSquare);
  EXPECT_EQ(p.Money, 1500);
  EXPECT_EQ(p.InHospital, 1);
  EXPECT_EQ(p.HospitalTurns, 3);
  EXPECT_FALSE(g.Actions[actDice].Enabled);
}

// The squares between are passed at once: the money comes out as a walk
// square by square gives it, for every start and target, in and out of
// hospital (the way to hospital pays nothing), a walk to its own square
// going a lap.
TEST(Turn, WalkAtOnceIsTheWalkSquareBySquare) {
  for (const std::uint8_t inHospital : {0, 1}) {
    for (int from = 0; from < kSquareCount; ++from) {
      for (int to = 0; to < kSquareCount; ++to) {
        Game g = BoardGame();
        TPlayer& p = g.Current();
        p.Position = from;
        p.InHospital = inHospital;
        g.TargetSquare = to;
        g.TokenMoving = 1;
        g.CardMove = 1;  // a card's walk: the landing only pays Start
        int square = from, money = p.Money;
        do {
          square = square == kSquareCount - 1 ? 0 : square + 1;
          if (square == 0 && !inHospital) money += kStartBonus;
        } while (square != to);
        if (to == 0) money += kStartBonus;
        Walk(g);
        ASSERT_EQ(p.Position, to) << from << " " << to;
        ASSERT_EQ(p.Money, money) << from << " " << to << " " << +inHospital;
        ASSERT_EQ(g.TokenMoving, 0);
      }
    }
  }
}

struct HospitalCase {
  int money;
  bool card;
  bool payVisible, cardVisible;
};

class HospitalStartTest : public ::testing::TestWithParam<HospitalCase> {};

TEST_P(HospitalStartTest, OffersWhatThePlayerCanUse) {
  const HospitalCase c = GetParam();
  Game g = BoardGame(2);
  g.Actions[actPay].Visible = false;
  g.Actions[actUseCard].Visible = false;
  TPlayer& p = g.Player(2);
  p.Position = kHospitalSquare;
  p.InHospital = 1;
  p.HospitalTurns = 3;
  p.Money = c.money;
  p.HasReleaseCard = c.card ? 1 : 0;
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, 2);
  EXPECT_FALSE(g.Actions[actDice].Enabled);
  EXPECT_TRUE(g.Actions[actWait].Visible);
  EXPECT_EQ(g.Actions[actPay].Visible, c.payVisible);
  EXPECT_EQ(g.Actions[actUseCard].Visible, c.cardVisible);
  EXPECT_FALSE(g.Actions[actNext].Visible);
}

INSTANTIATE_TEST_SUITE_P(Hospital, HospitalStartTest,
                         ::testing::Values(HospitalCase{99, false, false, false},
                                           HospitalCase{99, true, false, true},
                                           HospitalCase{100, false, true, false},
                                           HospitalCase{500, true, true, true}));

TEST(Turn, ThreeWaitsReleaseTheFourthTurnRolls) {
  Game g = BoardGame(2);
  TPlayer& p = g.Player(1);
  p.Position = kHospitalSquare;
  p.InHospital = 1;
  p.HospitalTurns = 3;
  g.CurrentPlayer = 2;
  for (int wait = 1; wait <= 3; ++wait) {
    NextPlayer(g);
    ASSERT_EQ(g.CurrentPlayer, 1);
    ASSERT_TRUE(g.Actions[actWait].Visible) << "wait " << wait;
    ASSERT_FALSE(g.Actions[actDice].Enabled);
    WaitTurn(g);
    EXPECT_TRUE(g.Actions[actNext].Visible);
    EXPECT_EQ(p.InHospital, wait < 3 ? 1 : 0);
    NextPlayer(g);  // player 2's turn
  }
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_TRUE(g.Actions[actDice].Enabled);
  EXPECT_TRUE(g.Actions[actDice].Visible);
  EXPECT_FALSE(g.Actions[actWait].Visible);
  EXPECT_EQ(p.Position, kHospitalSquare);
}

TEST(Turn, PayingLeavesHospitalAndTheMoneyLeavesTheGame) {
  Game g = BoardGame();
  TPlayer& p = g.Current();
  p.InHospital = 1;
  p.HospitalTurns = 2;
  g.Pot = 40;
  PayRelease(g);
  EXPECT_EQ(p.Money, 1400);
  EXPECT_EQ(g.Pot, 40);
  EXPECT_EQ(p.InHospital, 0);
  EXPECT_EQ(p.HospitalTurns, 0);
  EXPECT_TRUE(g.Actions[actDice].Enabled && g.Actions[actDice].Visible);
  EXPECT_FALSE(g.Actions[actPay].Visible || g.Actions[actWait].Visible ||
               g.Actions[actUseCard].Visible || g.Actions[actNext].Visible);
}

TEST(Turn, ReleaseCardIsUsedUp) {
  Game g = BoardGame();
  TPlayer& p = g.Current();
  p.InHospital = 1;
  p.HospitalTurns = 3;
  p.HasReleaseCard = 1;
  UseReleaseCard(g);
  EXPECT_EQ(p.HasReleaseCard, 0);
  EXPECT_EQ(p.InHospital, 0);
  EXPECT_EQ(p.Money, 1500);
  EXPECT_TRUE(g.Actions[actDice].Enabled && g.Actions[actDice].Visible);
}

struct SkipCase {
  std::vector<int> bankrupt;
  int from, to;
};

class SkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipTest, TurnPassesOverBankruptPlayers) {
  const SkipCase c = GetParam();
  Game g = BoardGame(4);
  for (int b : c.bankrupt) g.Player(b).Bankrupt = 1;
  g.CurrentPlayer = c.from;
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, c.to);
  EXPECT_EQ(g.Winner, 0);
  EXPECT_TRUE(g.Actions[actDice].Enabled && g.Actions[actDice].Visible);
}

INSTANTIATE_TEST_SUITE_P(Order, SkipTest,
                         ::testing::Values(SkipCase{{}, 1, 2}, SkipCase{{}, 4, 1},
                                           SkipCase{{2, 3}, 1, 4}, SkipCase{{2, 3}, 4, 1},
                                           SkipCase{{1}, 4, 2}, SkipCase{{3, 4}, 2, 1}));

TEST(Turn, NextPlayerWrapsWhenThePlayerCountDropsBelowTheOneOnTurn) {
  Game g = BoardGame(4);
  g.CurrentPlayer = 4;
  g.PlayerCount = 2;
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, 1);
}

TEST(Turn, PreviousSquareCanStillBeBought) {
  Game g = BoardGame(2);
  g.Player(2).Position = 8;
  NextPlayer(g);
  EXPECT_TRUE(g.Actions[actBuyLand].Enabled);
  g.Player(1).Position = 4;  // not for sale
  NextPlayer(g);
  EXPECT_FALSE(g.Actions[actBuyLand].Enabled);
}

TEST(SettleTurn, EndTurnFollowsMoneyAndPayShowsOnlyBeforeTheRoll) {
  Game g = BoardGame();
  TPlayer& p = g.Current();
  g.Actions[actNext].Visible = true;
  p.Money = -1;
  SettleTurn(g);
  EXPECT_FALSE(g.Actions[actNext].Enabled);
  p.Money = 0;
  SettleTurn(g);
  EXPECT_TRUE(g.Actions[actNext].Enabled);

  p.InHospital = 1;
  p.Money = 100;
  SettleTurn(g);
  EXPECT_FALSE(g.Actions[actPay].Visible);  // the turn has already ended
  g.Actions[actNext].Visible = false;
  SettleTurn(g);
  EXPECT_TRUE(g.Actions[actPay].Visible);
}

// Every command ends as the board's frame used to leave the game: the next
// command meets the flags set, whichever computer applies it, whatever its
// screen shows.
TEST(SettleTurn, FollowsEveryCommandOnTheBoardOnly) {
  Game g = BoardGame();
  g.Current().Position = 8;  // a planet for sale
  g.Actions[actBuyLand] = {false, false};
  ASSERT_EQ(testing::Do(g, 1, "CHT a line"), Receipt::Performed);
  EXPECT_TRUE(g.Actions[actBuyLand].Enabled && g.Actions[actBuyLand].Visible);
  g.TurnScreen = ssTrade;
  g.Actions[actBuyLand] = {false, false};
  ASSERT_EQ(testing::Do(g, 1, "CHT a line"), Receipt::Performed);
  EXPECT_FALSE(g.Actions[actBuyLand].Enabled);  // the trade screen's turn: nothing is offered
}

}  // namespace
}  // namespace kelvaro

/*
 * Puts players in debt or out of the game and checks who counts as bankrupt, who wins and who
 * moves next. BoardGame starts with player 1 on turn; the tests then set money, flags and owners
 * directly and call a rule. IsBankrupt gives its answer as a result, while SettleTurn, FinishTurn
 * and PlayerLeft are judged by the state they leave in the Game.
 */
#include "core/debts.h"

#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;
using testing::Own;

struct BankruptCase {
  int money;
  std::vector<std::pair<int, bool>> squares;  // owned by player 1: square, mortgaged
  bool bankrupt;
};

class IsBankruptTest : public ::testing::TestWithParam<BankruptCase> {};

TEST_P(IsBankruptTest, DebtWithNothingLeftToMortgage) {
  const BankruptCase c = GetParam();
  Game g = BoardGame();
  g.Current().Money = c.money;
  for (auto [s, m] : c.squares) Own(g, s, 1, 0, m);
  Own(g, 39, 2);  // another's square never counts
  EXPECT_EQ(IsBankrupt(g), c.bankrupt);
}

// At -5 with square 9 mortgaged, a free square 12 still keeps the player in; once 12 is mortgaged
// too, he is out. Money of exactly 0 is no debt.
INSTANTIATE_TEST_SUITE_P(Cases, IsBankruptTest,
                         ::testing::Values(BankruptCase{-50, {{9, false}}, false},
                                           BankruptCase{-50, {{9, true}}, true},
                                           BankruptCase{-1, {}, true}, BankruptCase{0, {}, false},
                                           BankruptCase{-5, {{9, true}, {12, false}}, false},
                                           BankruptCase{-5, {{9, true}, {12, true}}, true}));

TEST(Debts, HumanBankruptFlagFollowsEveryCommand) {
  Game g = BoardGame();
  g.Current().Money = -50;
  Own(g, 9, 1);
  SettleTurn(g);
  EXPECT_EQ(g.Current().Bankrupt, 0);
  // The flag must work both ways: mortgaging the last free square raises it, and money back above
  // zero clears it.
  g.Square(9).Mortgaged = 1;
  SettleTurn(g);
  EXPECT_EQ(g.Current().Bankrupt, 1);
  g.Current().Money = 10;
  SettleTurn(g);
  EXPECT_EQ(g.Current().Bankrupt, 0);
}

TEST(Debts, FirstBankruptcyOfTwoNamesTheWinner) {
  Game g = BoardGame(2);
  // FinishTurn puts the player on turn out even though he has money here.
  FinishTurn(g);
  EXPECT_EQ(g.Player(1).Bankrupt, 1);
  EXPECT_EQ(g.Winner, 2);
  EXPECT_EQ(g.CurrentPlayer, 2);
  for (TGameAction a : {actDice, actNext, actPay, actWait, actUseCard, actTrade}) {
    EXPECT_FALSE(g.Actions[a].Enabled) << ActionName(a);
    EXPECT_FALSE(g.Actions[a].Visible) << ActionName(a);
  }
}

TEST(Debts, ThirdOfFourBankruptEndsTheGame) {
  Game g = BoardGame(4);
  g.Player(2).Bankrupt = 1;
  g.Player(3).Bankrupt = 1;
  // Player 4 goes out last, so the search for who is next wraps round to 1.
  g.CurrentPlayer = 4;
  FinishTurn(g);
  EXPECT_EQ(g.Winner, 1);
  EXPECT_EQ(g.CurrentPlayer, 1);
}

TEST(Debts, TwoOfFourBankruptGameGoesOn) {
  Game g = BoardGame(4);
  g.Player(2).Bankrupt = 1;
  FinishTurn(g);  // player 1 out too
  EXPECT_EQ(g.Winner, 0);
  EXPECT_EQ(g.CurrentPlayer, 3);
}

TEST(Debts, PlayerLeftReturnsSquaresOnceAndForAll) {
  Game g = BoardGame(3);
  Own(g, 9, 2, 3);
  Own(g, 15, 2, 0, true);
  Own(g, 39, 3);
  PlayerLeft(g, 2);
  // A second call must change nothing, so the state after the first is kept for comparison.
  const Game once = g;
  PlayerLeft(g, 2);
  EXPECT_EQ(g.Squares, once.Squares);
  EXPECT_EQ(g.Players, once.Players);
  for (int s : {9, 15}) {
    EXPECT_EQ(g.Square(s).Owner, 0);
    EXPECT_EQ(g.Square(s).Houses, 0);
    EXPECT_EQ(g.Square(s).Sold, 0);
    EXPECT_EQ(g.Square(s).Mortgaged, 0);
    EXPECT_EQ(g.Square(s).OwnerName.text(), "");
  }
  EXPECT_EQ(g.Square(39).Owner, 3);
  EXPECT_EQ(g.Player(2).Bankrupt, 1);
}

}  // namespace
}  // namespace kelvaro

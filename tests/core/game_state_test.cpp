/*
 * Pins the values a new Game holds before setup or loading touches it, and shows that neither two
 * games nor two random generators affect each other.
 */
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/random.h"

namespace kelvaro {
namespace {

TEST(GameState, StartsWithTheInitialValues) {
  const Game g;
  EXPECT_EQ(g.TurnScreen, ssBoard);
  EXPECT_EQ(g.CurrentPlayer, 0);
  EXPECT_EQ(g.PlayerCount, 4);
  EXPECT_EQ(g.StartMoney, 1500);
  EXPECT_EQ(g.NoGameRunning, 1);
  // 0 is a real board square, so -1 stands for no selection.
  EXPECT_EQ(g.SelectedSquare, -1);
  EXPECT_EQ(g.MortgageMode, 1);
  EXPECT_EQ(g.OwnSide, TTradeSide{});
  EXPECT_EQ(g.PartnerSide, TTradeSide{});
  // The turn actions: Enabled and Visible at start.
  const std::pair<TGameAction, TActionFlags> table[] = {
      {actDice, {true, true}},     {actBuyLand, {false, true}}, {actPay, {true, false}},
      {actWait, {true, false}},    {actNext, {false, false}},   {actTrade, {true, true}},
      {actUseCard, {true, false}}, {actCardOK, {true, true}},
  };
  for (auto [a, flags] : table) EXPECT_EQ(g.Actions[a], flags) << ActionName(a);
}

TEST(GameState, GamesAreIndependent) {
  // Many games side by side: nothing is shared between two Game objects.
  Game a, b;
  a.Player(1).Money = 5;
  EXPECT_NE(b.Player(1).Money, 5);
  // Equal seeds must give equal sequences even when the calls alternate; a shared state would let
  // one generator advance the other.
  Rng ra(1), rb(1);
  for (int i = 0; i < 100; ++i) {
    const int x = ra.Range(1, 6);
    EXPECT_EQ(x, rb.Range(1, 6));
    EXPECT_GE(x, 1);
    EXPECT_LE(x, 6);
  }
}

}  // namespace
}  // namespace kelvaro

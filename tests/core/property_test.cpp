/*
 * Checks building, mortgage values, square groups and the path from a click to a changed game.
 * MakeGame gives a board of calculated prices with four human players at 1500 each, and Own hands
 * out squares. The click functions turn a square or button into commands, Perform carries them
 * out, and the tests look at the houses, money, screen and selected square. ApplyBuild is also
 * called directly; it needs a selected square and charges or pays the player on turn.
 */
#include "core/property.h"

#include <gtest/gtest.h>

#include "core/clicks.h"
#include "core/game.h"
#include "property_fixture.h"

namespace kelvaro {
namespace {

using test::MakeGame;
using test::Own;

TEST(Property, BuildAndSellSettleTheMoney) {
  // n is the number of houses wanted in the end, not the number to add: 3 to 0 sells three, 0 to 5
  // buys five.
  struct Case {
    int houses, houseCost, money, n;
    int wantHouses, wantMoney;
    std::uint8_t wantScreen;
  };
  const Case cases[] = {
      {3, 150, 0, 0, 0, 225, ssBoard},      // selling three refunds half of 450
      {1, 75, 0, 0, 0, 37, ssBoard},        // half of 75, truncated
      {0, 100, 500, 5, 5, 0, ssBoard},      // exactly enough for five at once
      {0, 100, 499, 5, 0, 499, ssBuild},    // one short: refused, screen stays
      {3, 100, -100, 1, 1, 0, ssBoard},     // selling works in debt
      {1, 100, -100, 2, 1, -100, ssBuild},  // building in debt is refused
      {2, 100, 50, 2, 2, 50, ssBoard},      // the current level: back to the board
      {2, 100, -1, 2, 2, -1, ssBuild},      // ... but not in debt
  };
  for (const Case& c : cases) {
    Game g = MakeGame();
    Own(g, 1, {6, 8, 9});
    g.SelectedSquare = 8;
    g.Square(8).Houses = static_cast<std::int8_t>(c.houses);
    g.Square(8).HouseCost = c.houseCost;
    g.Player(1).Money = c.money;
    g.TurnScreen = ssBuild;
    ApplyBuild(g, c.n);
    SCOPED_TRACE(testing::Message() << c.houses << " -> " << c.n << " with " << c.money);
    EXPECT_EQ(g.Square(8).Houses, c.wantHouses);
    EXPECT_EQ(g.Player(1).Money, c.wantMoney);
    EXPECT_EQ(g.TurnScreen, c.wantScreen);
  }
}

TEST(Property, BuildWithoutASelectedSquareDoesNothing) {
  Game g = MakeGame();
  g.TurnScreen = ssBuild;
  g.SelectedSquare = -1;
  ApplyBuild(g, 3);
  EXPECT_EQ(g.Player(1).Money, 1500);
  EXPECT_EQ(g.TurnScreen, ssBuild);
}

TEST(Property, MortgageValueIsHalfThePriceTruncated) {
  TLand land;
  for (auto [price, value] : {std::pair{350, 175}, {75, 37}, {1, 0}, {0, 0}}) {
    land.Price = price;
    EXPECT_EQ(MortgageValue(land), value);
  }
}

TEST(Property, GroupsAndTheirReferenceSquares) {
  int counted = 0;
  for (int s = 0; s < kSquareCount; ++s) counted += GroupOf(s) != 0 ? 1 : 0;
  EXPECT_EQ(counted, 28);
  for (int s : kOwnableSquares) EXPECT_NE(GroupOf(s), 0) << s;
  EXPECT_EQ(GroupOf(-1), 0);
  EXPECT_EQ(GroupOf(40), 0);
  // The first square of a group is its reference square. The utilities 12 and 28 are groups of
  // their own, 10 and 11, so neither shares a group with the other.
  const std::pair<int, int> refs[] = {{1, 1},  {2, 6},  {3, 11}, {4, 16},  {5, 21}, {6, 26},
                                      {7, 31}, {8, 37}, {9, 5},  {10, 12}, {11, 28}};
  for (auto [group, ref] : refs) EXPECT_EQ(GroupSquares(group).front(), ref) << group;
  EXPECT_TRUE(GroupSquares(0).empty());
  EXPECT_TRUE(GroupSquares(12).empty());
}

TEST(Property, GroupHousesCountsStreetGroupsOnly) {
  Game g = MakeGame();
  g.Square(6).Houses = 2;
  g.Square(9).Houses = 1;
  g.Square(5).Houses = 3;  // no rule builds here; the sum ignores it anyway
  EXPECT_EQ(GroupHouses(g, 2), 3);
  EXPECT_EQ(GroupHouses(g, 9), 0);
  EXPECT_EQ(GroupHouses(g, 0), 0);
}

TEST(Property, GroupCompleteNeedsEverySquareOwnedAndUnmortgaged) {
  Game g = MakeGame();
  Own(g, 1, {1, 3, 37, 39, 6, 8, 9, 5, 15, 25, 35, 12, 28});
  Own(g, 2, {11, 13, 14});
  g.Square(8).Mortgaged = 1;
  UpdateGroupComplete(g);
  // Entry i stands for group i + 1. Groups 1 and 8 are complete, the mortgage on square 8 spoils
  // group 2, and player 2's 11, 13 and 14 do not set group 3 while player 1 is on turn.
  const std::array<std::uint8_t, 8> want{1, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(g.GroupComplete, want);
}

// Applies the commands of a click as the order would.
void Apply(Game& g, const std::vector<Command>& commands) {
  // ASSERT_EQ returns from Apply, not from the calling test, so after a refused command the
  // remaining ones are skipped and the test goes on.
  for (const Command& c : commands) ASSERT_EQ(Perform(g, g.CurrentPlayer, c), Receipt::Performed);
}

TEST(Property, BoardClickOpensTheBuildScreenOnlyForACompleteGroup) {
  struct Case {
    int square;
    bool mortgaged;
    bool opens;
  };
  // The mortgage sits on square 9, yet a click on 8 is refused, as the whole group must be free of
  // mortgages. Square 5 is a starport, where nothing is built, and -1 is a click on no square.
  const Case cases[] = {{8, false, true}, {8, true, false}, {5, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    Game g = MakeGame();
    Own(g, 1, {6, 8, 9, 5, 15, 25, 35});
    g.Square(9).Mortgaged = c.mortgaged ? 1 : 0;
    const auto click = BoardBuildCommand(g, c.square);
    ASSERT_EQ(click.has_value(), c.opens) << c.square;
    if (click) Apply(g, {*click});
    EXPECT_EQ(g.TurnScreen, c.opens ? ssBuild : ssBoard) << c.square;
    EXPECT_EQ(g.SelectedSquare, c.opens ? c.square : -1) << c.square;
  }
}

TEST(Property, BuildScreenClicksMakeTheirCommands) {
  Game g = MakeGame();
  Own(g, 1, {1, 3, 6, 8, 9});
  g.TurnScreen = ssBuild;
  g.SelectedSquare = 6;
  std::vector<std::string> made;
  // One click can make two commands: square 3 moves the selection first, then the button closes
  // the screen, and this order must hold.
  for (const auto& click : {BuildScreenCommands(g, -1, BuildButton::House3),
                            BuildScreenCommands(g, 3, BuildButton::Close)}) {
    for (const Command& c : click) made.push_back(EncodeCommand(c));
  }
  EXPECT_EQ(made, (std::vector<std::string>{"BLD 3", "BLH 03", "BLC "}));
  // A computer's turn is its own.
  g.Player(1).Human = 0;
  EXPECT_TRUE(BuildScreenCommands(g, 3, BuildButton::Close).empty());
}

TEST(Property, HotSeatBuildScreenClicks) {
  Game g = MakeGame();
  Own(g, 1, {37, 39});
  // Dereferencing needs a command to be there, so player 1 must own both 37 and 39.
  Apply(g, {*BoardBuildCommand(g, 37)});
  ASSERT_EQ(g.TurnScreen, ssBuild);
  // A click on the other square of the group moves the selection.
  Apply(g, BuildScreenCommands(g, 39, BuildButton::None));
  EXPECT_EQ(g.SelectedSquare, 39);
  Apply(g, BuildScreenCommands(g, -1, BuildButton::House2));
  EXPECT_EQ(g.Square(39).Houses, 2);
  EXPECT_EQ(g.Player(1).Money, 1500 - 2 * g.Square(39).HouseCost);
  EXPECT_EQ(g.TurnScreen, ssBoard);
  // Building went back to the board, so the screen is set by hand to try the close button.
  g.TurnScreen = ssBuild;
  Apply(g, BuildScreenCommands(g, -1, BuildButton::Close));
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

}  // namespace
}  // namespace kelvaro

/*
 * Maps squares to groups and carries house building from a click down to the money. The lookup
 * tables are worked out at compile time from one square list per group, so GroupOf and
 * GroupSquares cannot disagree. A click on a square selects it, then a house button sets its
 * count. With NetworkGame at 0 these clicks change the state directly; otherwise they only send a
 * command, and only for the player on turn.
 */
#include "core/property.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/checks.h"
#include "core/game.h"

namespace kelvaro {
namespace {

constexpr std::array<int, 2> kG1{1, 3};
constexpr std::array<int, 3> kG2{6, 8, 9};
constexpr std::array<int, 3> kG3{11, 13, 14};
constexpr std::array<int, 3> kG4{16, 18, 19};
constexpr std::array<int, 3> kG5{21, 23, 24};
constexpr std::array<int, 3> kG6{26, 27, 29};
constexpr std::array<int, 3> kG7{31, 32, 34};
constexpr std::array<int, 2> kG8{37, 39};
constexpr std::array<int, 4> kG9{5, 15, 25, 35};
constexpr std::array<int, 1> kG10{12};
constexpr std::array<int, 1> kG11{28};

// Indexed by group number; the empty entry 0 makes group 0 a valid argument that yields no
// squares.
constexpr std::array<std::span<const int>, 12> kGroups{
    std::span<const int>{}, kG1, kG2, kG3, kG4, kG5, kG6, kG7, kG8, kG9, kG10, kG11};

constexpr std::array<int, kSquareCount> MakeGroupTable() {
  // Squares that belong to no group keep this 0.
  std::array<int, kSquareCount> table{};
  for (int g = 1; g < static_cast<int>(kGroups.size()); ++g) {
    for (int s : kGroups[static_cast<std::size_t>(g)]) table[static_cast<std::size_t>(s)] = g;
  }
  return table;
}
constexpr std::array<int, kSquareCount> kGroupOf = MakeGroupTable();

// The squares of the street groups 1..8.
constexpr auto kStreetSquares = [] {
  // 2 + 6 * 3 + 2 = 22 squares, the same number as the unroll count in UpdateGroupComplete.
  std::array<int, kG1.size() + kG2.size() + kG3.size() + kG4.size() + kG5.size() + kG6.size() +
                      kG7.size() + kG8.size()>
      squares{};
  std::size_t n = 0;
  for (int g = 1; g <= kStreetGroups; ++g) {
    for (int s : kGroups[static_cast<std::size_t>(g)]) squares[n++] = s;
  }
  return squares;
}();

bool OnTurnHere(const Game& g) {
  return g.LocalSlot == g.CurrentPlayer;
}

// Holds for 0..99 only; 7 gives "07".
std::string TwoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

int GroupOf(int square) {
  if (square < 0 || square >= kSquareCount) return 0;
  return kGroupOf[static_cast<std::size_t>(square)];
}

std::span<const int> GroupSquares(int group) {
  if (group < 0 || group >= static_cast<int>(kGroups.size())) return {};
  return kGroups[static_cast<std::size_t>(group)];
}

int GroupHouses(const Game& g, int group) {
  if (group < 1 || group > kStreetGroups) return 0;
  int sum = 0;
  for (int s : GroupSquares(group)) sum += g.Square(s).Houses;
  return sum;
}

void UpdateGroupComplete(Game& g) {
  // One pass over the street squares, worked out aside and stored at the end:
  // a store into the byte array would make the compiler read the squares and
  // the player on turn again.
  const int me = g.CurrentPlayer;
  std::array<std::uint8_t, kStreetGroups> complete;
  // Each group counts as complete until one of its squares fails the test below.
  complete.fill(1);
#pragma GCC unroll 22
  for (int s : kStreetSquares) {
    const TLand& land = g.Square(s);
    if (land.Owner != me || land.Mortgaged != 0) {
      // Groups count from 1 and bytes from 0: square 11, in group 3, clears byte 2.
      complete[static_cast<std::size_t>(kGroupOf[static_cast<std::size_t>(s)] - 1)] = 0;
    }
  }
  std::copy(complete.begin(), complete.end(), g.GroupComplete.begin());
}

void ApplyBuild(Game& g, int n) {
  // A build command can arrive before any square was chosen.
  if (g.SelectedSquare < 0 || g.SelectedSquare >= kSquareCount) return;
  TLand& land = g.Square(g.SelectedSquare);
  TPlayer& player = g.Current();
  // The difference is signed: at a HouseCost of 100, going from 1 to 3 houses costs 200, while
  // going from 3 to 1 gives -200, halved to -100, so the subtraction below pays the player 100.
  int cost = (n - land.Houses) * land.HouseCost;
  if (n < land.Houses) cost /= 2;  // houses sell back at half price
  // A negative cost is a sale and passes even when Money is below it, so a player in debt can
  // still sell.
  if (cost > player.Money && cost >= 0) return;
  land.Houses = static_cast<std::int8_t>(n);
  player.Money -= cost;
  g.TurnScreen = ssBoard;
}

int MortgageValue(const TLand& land) {
  return land.Price / 2;
}

void BoardBuildClick(Game& g, int squareUnderCursor) {
  if (ComputerHoldsTurn(g)) return;
  UpdateGroupComplete(g);
  if (!CanSelectBuild(g, squareUnderCursor)) return;
  if (g.NetworkGame == 0) {
    g.SelectedSquare = squareUnderCursor;
    g.TurnScreen = ssBuild;
  } else if (OnTurnHere(g)) {
    g.shell->SendCommand("BLH " + TwoDigits(squareUnderCursor));
  }
}

void BuildScreenClick(Game& g, int squareUnderCursor, BuildButton button) {
  if (ComputerHoldsTurn(g)) return;  // the computer's own building
  // The square is handled before the button, so the selection can move to another square while the
  // build screen is open.
  BoardBuildClick(g, squareUnderCursor);
  if (button == BuildButton::None) return;
  if (button == BuildButton::Close) {
    if (!CanCloseBuild(g)) return;
    if (g.NetworkGame == 0) {
      g.TurnScreen = ssBoard;
    } else if (OnTurnHere(g)) {
      g.shell->SendCommand("BLC ");
    }
    return;
  }
  // Relies on House0 to House5 standing in a row in the enum: House3 gives 3.
  const int n = static_cast<int>(button) - static_cast<int>(BuildButton::House0);
  if (!CanApplyBuild(g, n)) return;
  if (g.NetworkGame == 0) {
    ApplyBuild(g, n);
  } else if (OnTurnHere(g)) {
    g.shell->SendCommand("BLD " + std::to_string(n));
  }
}

}  // namespace kelvaro

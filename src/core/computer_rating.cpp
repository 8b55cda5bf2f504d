/*
 * Rates a land by looking it up in a table. The number of squares the computer and the human own
 * in the group picks a row, and the row names one term for giving a land away and one for
 * receiving one. Value then turns each term into money from the price and rents of the group's
 * first square.
 */
#include "core/computer_rating.h"

#include <span>

#include "core/game.h"
#include "core/property.h"

namespace kelvaro {
namespace {

// The terms a rating is made of.
enum Term { k0, kP, k2P, k3P, kR3, kR4, kR5, k3R3, k2R4 };

struct Row {
  int m;  // squares the computer owns
  int l;  // squares the human owns
  Term loss;
  Term gain;
};

// Each split of three squares between the two sides has a row; squares held by others or by nobody
// are in neither count. With two for the computer and one for the human, row {2, 1} makes a loss
// worth Rent[4] and a gain worth Rent[5].
constexpr Row kThree[] = {{3, 0, kR4, k0},  {2, 0, kR3, k0},  {2, 1, kR4, kR5}, {1, 0, kP, k0},
                          {1, 1, kR3, kR3}, {1, 2, kR5, kR4}, {0, 0, k0, k0},   {0, 1, k0, kP},
                          {0, 2, k0, kR3},  {0, 3, k0, kR4}};

constexpr Row kTwo[] = {{2, 0, kR4, k0}, {1, 0, k2P, k0}, {1, 1, kR5, kR5},
                        {0, 0, k0, k0},  {0, 1, k0, k2P}, {0, 2, k0, kR4}};

constexpr Row kStarports[] = {
    {4, 0, k2R4, k0},   {3, 0, kP, k0}, {3, 1, k3R3, k2R4}, {2, 0, kP, k0},     {2, 1, k3R3, k2R4},
    {2, 2, k3R3, k3R3}, {1, 0, kP, k0}, {1, 1, k3R3, k3R3}, {1, 2, k2R4, k3R3}, {1, 3, k2R4, k3R3},
    {0, 0, k0, k0},     {0, 1, k0, kP}, {0, 2, k0, kP},     {0, 3, k0, k3R3},   {0, 4, k0, k2R4}};

constexpr Row kUtilities[] = {{2, 0, k2P, k0}, {1, 0, k2P, k0}, {1, 1, k3P, k3P},
                              {0, 0, k0, k0},  {0, 1, k0, k2P}, {0, 2, k0, k3P}};

constexpr int kUtilitySquares[] = {12, 28};

int Value(Term t, const TLand& ref) {
  switch (t) {
    case kP:
      return ref.Price;
    case k2P:
      return 2 * ref.Price;
    case k3P:
      return 3 * ref.Price;
    case kR3:
      return ref.Rent[3];
    case kR4:
      return ref.Rent[4];
    case kR5:
      return ref.Rent[5];
    case k3R3:
      return 3 * ref.Rent[3];
    case k2R4:
      return 2 * ref.Rent[4];
    default:
      return 0;
  }
}

}  // namespace

LandRating RateLandForComputer(const Game& g, int computer, int human, int group) {
  std::span<const Row> table;
  std::span<const int> squares = GroupSquares(group);
  // Either utility group is swapped for the pair of squares, so both group numbers give the same
  // rating.
  if (group == kGemGroup || group == kToyGroup) {
    table = kUtilities;
    squares = kUtilitySquares;
  } else if (group == kStarportGroup) {
    table = kStarports;
  } else if (group >= 1 && group <= kStreetGroups) {
    table = squares.size() == 2 ? std::span<const Row>(kTwo) : std::span<const Row>(kThree);
  } else {
    return {};
  }
  int m = 0;
  int l = 0;
  for (int s : squares) {
    const int owner = g.Square(s).Owner;
    m += owner == computer ? 1 : 0;
    l += owner == human ? 1 : 0;
  }
  // One square stands for the whole group, so the rating does not depend on which of its lands is
  // traded.
  const TLand& ref = g.Square(squares.front());
  for (const Row& row : table) {
    if (row.m == m && row.l == l) return {Value(row.loss, ref), Value(row.gain, ref)};
  }
  return {};
}

}  // namespace kelvaro

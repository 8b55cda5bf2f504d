// Groups, houses and mortgages: the property rules on top of ownership.
#pragma once

#include <array>
#include <span>

namespace kelvaro {

struct Game;
struct TLand;

inline constexpr int kStreetGroups = 8;
inline constexpr int kStarportGroup = 9;
inline constexpr int kGemGroup = 10;  // utility on square 12
inline constexpr int kToyGroup = 11;  // utility on square 28
inline constexpr int kMaxHouses = 5;

// The 28 squares a player can own, ascending.
inline constexpr std::array<int, 28> kOwnableSquares{1,  3,  5,  6,  8,  9,  11, 12, 13, 14,
                                                     15, 16, 18, 19, 21, 23, 24, 25, 26, 27,
                                                     28, 29, 31, 32, 34, 35, 37, 39};

// Group of a square (0 = not ownable); out-of-board squares are in group 0.
int GroupOf(int square);
// Squares of a group in ascending order; the first is the reference square.
// Empty for group 0 and unknown numbers.
std::span<const int> GroupSquares(int group);
// Sum of the houses of street group 1..8; 0 for every other number.
int GroupHouses(const Game& g, int group);

// GroupComplete[g-1] := the current player owns all of street group g, none
// of it mortgaged.
void UpdateGroupComplete(Game& g);

// Sets SelectedSquare to n houses (0..5) and settles the money; refused
// silently when the player cannot pay.
void ApplyBuild(Game& g, int n);

// What the bank pays for a mortgage and asks to release it.
int MortgageValue(const TLand& land);

// The build screen's buttons, as the screen's hit test reports them.
enum class BuildButton { None, House0, House1, House2, House3, House4, House5, Close };

}  // namespace kelvaro

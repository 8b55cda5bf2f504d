// The board price file: the forty 72-byte squares, square 0 first, no header.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/records.h"

namespace kelvaro {

struct View;

using Board = std::array<TLand, kSquareCount>;

// Prices, rents and house costs stay far enough from the int32 limit that a
// rent times the dice, added to any sum a game can hold, cannot overflow.
inline constexpr std::int32_t kMaxLandAmount = 1'000'000;

// Price, every rent and the house cost lie in 0..kMaxLandAmount.
bool LandAmountsInRange(const TLand& land);

// The skin's prices.dat, or the space skin's when the skin has none.
std::filesystem::path BoardFilePath(const std::string& appFolder, const std::string& skinName);
// The same for the view's skin, the player's own skins included.
std::filesystem::path BoardFilePath(const View& v);

// Reads the first 2880 bytes; throws GameError when the file is missing or short.
Board ReadBoardFile(const std::filesystem::path& path);
void WriteBoardFile(const std::filesystem::path& path, const Board& board);

// The readable board table kept in the source tree, one square a line:
//   square | kind | name | price | rent0..rent5 | house cost
// where kind is one of special, planet, starport, utility. Throws GameError
// naming the line on anything malformed.
Board ParseBoardTable(std::string_view text);

}  // namespace kelvaro

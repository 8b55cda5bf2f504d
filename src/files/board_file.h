// The board price file: the forty 72-byte squares, square 0 first, no header.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/records.h"

namespace kelvaro {

struct Game;
struct Settings;

using Board = std::array<TLand, kSquareCount>;

// The skin's prices.dat, or the space skin's when the skin has none.
std::filesystem::path BoardFilePath(const std::string& appFolder, const std::string& skinName);
// The same for the settings' skin, the player's own skins included.
std::filesystem::path BoardFilePath(const Settings& s);

// Reads the first 2880 bytes; throws GameError when the file is missing or short.
Board ReadBoardFile(const std::filesystem::path& path);
void WriteBoardFile(const std::filesystem::path& path, const Board& board);

// The readable board table kept in the source tree, one square a line:
//   square | kind | name | price | rent0..rent5 | house cost
// where kind is one of special, planet, starport, utility. Throws GameError
// naming the line on anything malformed.
Board ParseBoardTable(std::string_view text);

// Players, counters and the board file for a new game (start-up, once the
// settings are read): the settings' start money and skin.
void NewGameSetup(Game& g, const Settings& s);
// Fills the squares from the settings' skin's board file, or the space
// skin's when the skin has none. Throws GameError when the file is missing
// or short.
void LoadBoardFile(Game& g, const Settings& s);

}  // namespace kelvaro

/*
 * Finds the board file of a skin, turns its fixed-size records into squares and back, and builds
 * the same kind of board from a text table. A new game gets its players first and its squares
 * second, through the path lookup and then the checking reader. The text parser has its own checks
 * for layout, numbers and missing squares, and does not go through the reader's range checks.
 */
#include "files/board_file.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "core/errors.h"
#include "core/game.h"
#include "files/file_io.h"
#include "files/folders.h"
#include "files/paths.h"
#include "files/settings.h"

namespace kelvaro {

std::filesystem::path BoardFilePath(const std::string& appFolder, const std::string& skinName) {
  // A skin name that is no plain folder name has no board of its own.
  if (PlainFolderName(skinName)) {
    // ResolveIn returns a path even when nothing exists there, so the file test below is what
    // chooses between the skin's own board and the space skin's.
    auto own = ResolveIn(appFolder, "Skins\\" + skinName + "\\Data\\prices.dat");
    std::error_code ec;
    if (std::filesystem::is_regular_file(own, ec)) return own;
  }
  return ResolveIn(appFolder, "Skins\\Space\\Data\\prices.dat");
}

std::filesystem::path BoardFilePath(const Settings& v) {
  auto own = SkinPath(v, v.SkinName, "Data\\prices.dat");
  std::error_code ec;
  // SkinPath gives an empty path for a name that is no plain folder name, and such a skin gets the
  // space board as well.
  if (!own.empty() && std::filesystem::is_regular_file(own, ec)) return own;
  return SkinPath(v, "Space", "Data\\prices.dat");
}

Board ReadBoardFile(const std::filesystem::path& path) {
  const std::string shown = path.string();
  // The limit stops reading after the last square, so extra bytes at the end of a file are
  // ignored, while a shorter file is refused below.
  const auto bytes = ReadFileBytes(path, shown, kBoardFileSize);
  if (bytes.size() < kBoardFileSize) throw GameError("Read beyond end of file " + shown);
  Board board;
  for (std::size_t i = 0; i < kSquareCount; ++i) {
    // Square i starts at byte i * 72: square 3 is read from bytes 216 to 287.
    board[i] =
        ReadLand(std::span<const std::uint8_t, kLandSize>(bytes.data() + i * kLandSize, kLandSize));
    // The rules index the players by Owner and the rents by Houses.
    if (board[i].Owner < 0 || board[i].Owner > 4 || board[i].Houses < 0 || board[i].Houses > 5) {
      throw GameError("The board file " + shown + " is damaged: square " + std::to_string(i) +
                      " has an owner or house count out of range.");
    }
    // A square is one kind only, and a special square is never for sale.
    const TLand& l = board[i];
    // The flags are added as numbers: a station that is also a utility gives 2 and is refused,
    // while a planet has none set and gives 0.
    if (l.IsSpecial + l.IsStation + l.IsUtility > 1 || (l.IsSpecial != 0 && l.Sold == 0)) {
      throw GameError("The board file " + shown + " is damaged: square " + std::to_string(i) +
                      " is more than one kind, or a special square for sale.");
    }
    if (!LandAmountsInRange(board[i])) {
      throw GameError("The board file " + shown + " is damaged: square " + std::to_string(i) +
                      " has a price, rent or house cost out of range.");
    }
  }
  return board;
}

// Writes the squares as they stand; the range checks are made in ReadBoardFile, so a board has to
// meet them already if it is to be read back.
void WriteBoardFile(const std::filesystem::path& path, const Board& board) {
  std::vector<std::uint8_t> bytes(kBoardFileSize);
  for (std::size_t i = 0; i < kSquareCount; ++i) {
    WriteLand(board[i],
              std::span<std::uint8_t, kLandSize>(bytes.data() + i * kLandSize, kLandSize));
  }
  WriteFileAtomic(path, bytes, path.string());
}

namespace {

// The carriage return is cut along with the blanks, so a table with Windows line ends parses the
// same. Text of blanks alone comes back empty.
std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

// Lines may come in any order because each names its own square. The seen flags refuse a repeated
// square and the last loop finds a missing one, so a returned board has had each square given
// exactly once.
Board ParseBoardTable(std::string_view text) {
  Board board{};
  std::array<bool, kSquareCount> seen{};
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::vector<std::string> cols;
    std::size_t start = 0;
    while (true) {
      const auto bar = t.find('|', start);
      // At the last column bar is npos, and bar - start is then a count larger than what is left,
      // which substr cuts to the end of the line.
      cols.push_back(Trim(std::string_view(t).substr(start, bar - start)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    auto bad = [&](const std::string& why) {
      throw GameError("board table line " + std::to_string(lineNo) + ": " + why);
    };
    // bad always throws, so past this test columns 0 to 10 exist and can be indexed freely.
    if (cols.size() != 11) bad("expected 11 columns, found " + std::to_string(cols.size()));
    std::array<int, 9> nums{};  // square, price, six rents, house cost
    // The column each number comes from. Columns 1 and 2, the kind and the name, are skipped, so
    // nums[1] is read from column 3 and nums[8] from column 10.
    const std::array<int, 9> at{0, 3, 4, 5, 6, 7, 8, 9, 10};
    for (std::size_t k = 0; k < nums.size(); ++k) {
      const std::string& c = cols[static_cast<std::size_t>(at[k])];
      auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), nums[k]);
      // from_chars stops at the first character it cannot use, so the end test is what refuses
      // "12x". An empty column fails with an error code.
      if (ec != std::errc() || p != c.data() + c.size()) bad("not a number: '" + c + "'");
    }
    const int sq = nums[0];
    if (sq < 0 || sq >= kSquareCount) bad("square out of range");
    if (seen[sq]) bad("square " + std::to_string(sq) + " given twice");
    seen[sq] = true;
    if (cols[2].size() > 20) bad("name longer than 20 characters");
    TLand& land = board[sq];
    land.Name.assign(cols[2]);
    land.Price = nums[1];
    for (std::size_t r = 0; r < 6; ++r) land.Rent[r] = nums[2 + r];
    land.HouseCost = nums[8];
    const std::string& kind = cols[1];
    if (kind == "special") {
      // A special square is marked sold because ReadBoardFile refuses one that is still for sale.
      land.Sold = 1;
      land.IsSpecial = 1;
    } else if (kind == "starport") {
      land.IsStation = 1;
    } else if (kind == "utility") {
      land.IsUtility = 1;
    } else if (kind != "planet") {
      bad("unknown kind '" + kind + "'");
    }
  }
  for (int s = 0; s < kSquareCount; ++s) {
    if (!seen[s]) throw GameError("board table: square " + std::to_string(s) + " is missing");
  }
  return board;
}

void NewGameSetup(Game& g, const Settings& s) {
  SetUpNewPlayers(g, s.StartMoney);
  LoadBoardFile(g, s);
}

void LoadBoardFile(Game& g, const Settings& s) {
  // The board is read and checked in full before the assignment, so a throw leaves the squares as
  // they were.
  g.Squares = ReadBoardFile(BoardFilePath(s));
}

}  // namespace kelvaro

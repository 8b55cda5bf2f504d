/*
 * Checks the way from a prices file to a game's squares. ReadBoardFile turns the file's 40 records
 * of 72 bytes into a Board, and LoadBoardFile finds the file by the settings' folder and skin
 * before filling a Game. NewGameSetup does this for a new game and also prepares its players.
 * ParseBoardTable reads the same kind of data from a text table. The failure tests damage copies
 * of the default file in a temporary folder.
 */
#include "files/board_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/errors.h"
#include "core/game.h"
#include "files/settings.h"
#include "temp_folder.h"

namespace kelvaro {
namespace {

using testing::DefaultPricesFile;
using testing::TempFolder;

// Binary mode keeps each byte as it is; the tests below change bytes by their offset, which
// newline translation would shift.
std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BoardFile, DefaultBoardHasTheRightKindsOfSquares) {
  const Board board = ReadBoardFile(DefaultPricesFile());
  for (int s = 0; s < kSquareCount; ++s) {
    const TLand& l = board[s];
    SCOPED_TRACE(s);
    const bool station = s == 5 || s == 15 || s == 25 || s == 35;
    const bool utility = s == 12 || s == 28;
    const bool special = s == 0 || s == 2 || s == 4 || s == 7 || s == 10 || s == 17 || s == 20 ||
                         s == 22 || s == 30 || s == 33 || s == 36 || s == 38;
    EXPECT_EQ(l.IsStation, station ? 1 : 0);
    EXPECT_EQ(l.IsUtility, utility ? 1 : 0);
    EXPECT_EQ(l.IsSpecial, special ? 1 : 0);
    // Special squares count as sold although their owner is 0, so Sold alone does not mean that a
    // player owns the square.
    EXPECT_EQ(l.Sold, special ? 1 : 0);
    EXPECT_EQ(l.Owner, 0);
    EXPECT_EQ(l.Houses, 0);
    EXPECT_EQ(l.Mortgaged, 0);
    EXPECT_EQ(l.OwnerName.Length, 0);
    EXPECT_GT(l.Name.Length, 0);
    if (!special) {
      EXPECT_GT(l.Price, 0);
    }
  }
  // Planets cost more, and rent more, along the direction of travel.
  const int planets[] = {1,  3,  6,  8,  9,  11, 13, 14, 16, 18, 19,
                         21, 23, 24, 26, 27, 29, 31, 32, 34, 37, 39};
  // Equal neighbours pass, since squares may share a price; only a drop along the way fails.
  for (std::size_t i = 1; i < std::size(planets); ++i) {
    EXPECT_GE(board[planets[i]].Price, board[planets[i - 1]].Price);
    EXPECT_GE(board[planets[i]].Rent[5], board[planets[i - 1]].Rent[5]);
    EXPECT_GE(board[planets[i]].HouseCost, board[planets[i - 1]].HouseCost);
  }
  for (int s : planets) {
    // Here equality fails: each further step from Rent[0] to Rent[5] must bring more.
    for (int h = 1; h < 6; ++h) EXPECT_GT(board[s].Rent[h], board[s].Rent[h - 1]) << s;
  }
}

TEST(BoardFile, SkinWithoutPricesPlaysWithTheSpaceSkins) {
  TempFolder dir;
  const std::string prices = FileText(DefaultPricesFile());
  // The space skin's folder written in another case still counts.
  dir.Write("skins/SPACE/data/Prices.DAT", prices);
  // The skin's folder exists but holds no prices file, so the missing file alone must cause the
  // fallback.
  std::filesystem::create_directories(dir.path() / "Skins" / "ice" / "Data");
  Game g;
  Settings v;
  v.AppFolder = dir.str();
  v.SkinName = "ice";
  LoadBoardFile(g, v);
  EXPECT_EQ(g.Square(39).Price, ReadBoardFile(DefaultPricesFile())[39].Price);

  // A skin with its own file uses it.
  std::string own = prices;
  // Square 39's record starts at 39 * 72 = 2808 and its price at 2840, low byte first. Bytes 7 and
  // 0 make 7, as the price's two upper bytes are already zero.
  own[39 * 72 + 32] = 7;
  own[39 * 72 + 33] = 0;
  dir.Write("Skins/ice/Data/prices.dat", own);
  LoadBoardFile(g, v);
  EXPECT_EQ(g.Square(39).Price, 7);
}

TEST(BoardFile, MissingOrShortFileFails) {
  TempFolder dir;
  Game g;
  Settings v;
  v.AppFolder = dir.str();
  EXPECT_THROW(LoadBoardFile(g, v), GameError);
  // One byte short of 40 * 72 = 2880.
  dir.Write("Skins/space/Data/prices.dat", std::string(2879, '\0'));
  EXPECT_THROW(LoadBoardFile(g, v), GameError);
  // Only the first 2880 bytes count.
  dir.Write("Skins/space/Data/prices.dat", std::string(2880, '\0') + "tail");
  EXPECT_NO_THROW(LoadBoardFile(g, v));
}

TEST(BoardFile, AmountsOutOfRangeAreRefused) {
  TempFolder dir;
  Game g;
  Settings v;
  v.AppFolder = dir.str();
  const std::string good = FileText(DefaultPricesFile());
  // Owner, houses, then price, the top rent and the house cost of square 3:
  // a rent times the dice near the int32 limit would overflow.
  for (std::size_t at : {3 * 72 + 64, 3 * 72 + 65, 3 * 72 + 35, 3 * 72 + 59, 3 * 72 + 63}) {
    std::string bad = good;
    // At offsets 35, 59 and 63 this is the top byte of a four-byte amount, which becomes at least
    // 2,130,706,432. At 64 and 65 it is the whole owner or house count, 127.
    bad[at] = static_cast<char>(0x7F);
    dir.Write("Skins/space/Data/prices.dat", bad);
    EXPECT_THROW(LoadBoardFile(g, v), GameError) << at;
  }
  // The untouched file loads into the same game, so the refusals came from the changed byte and
  // not from an earlier failure.
  dir.Write("Skins/space/Data/prices.dat", good);
  EXPECT_NO_THROW(LoadBoardFile(g, v));
}

TEST(BoardFile, NewGameSetupPreparesFourPlayers) {
  TempFolder dir;
  dir.Write("Skins/space/Data/prices.dat", FileText(DefaultPricesFile()));
  dir.Write("kelvaro.ini", "space\r\nsound\r\nno planet names\r\nfade players\r\n2000\r\n");
  Game g;
  Settings v;
  v.AppFolder = dir.str();
  // The folder must be set first, as kelvaro.ini is looked for there; the setup then takes the
  // start money, 2000, from what was read.
  ReadSettings(v);
  NewGameSetup(g, v);
  // Nobody is on turn yet after the setup.
  EXPECT_EQ(g.CurrentPlayer, 0);
  EXPECT_EQ(g.PlayerCount, 4);
  for (int p = 1; p <= 4; ++p) {
    const TPlayer& pl = g.Player(p);
    EXPECT_EQ(pl.Name.text(), "Player " + std::to_string(p));
    EXPECT_EQ(pl.Money, 2000);
    EXPECT_EQ(pl.Position, 0);
    EXPECT_EQ(pl.Token, p);
    EXPECT_EQ(pl.Unused28, 5);
    EXPECT_EQ(pl.Human, p == 1 ? 1 : 0);
  }
  EXPECT_EQ(g.Square(1).Name.text(), ReadBoardFile(DefaultPricesFile())[1].Name.text());
}

TEST(BoardFile, TableErrorsNameTheLine) {
  std::ifstream in(std::filesystem::path(KELVARO_SOURCE_DIR) / "data" / "board.txt");
  std::stringstream table;
  table << in.rdbuf();
  EXPECT_NO_THROW(ParseBoardTable(table.str()));
  try {
    ParseBoardTable("# header\n0 | special | Start | x | 0 | 0 | 0 | 0 | 0 | 0 | 0\n");
    FAIL();
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  // This row reads well by itself, but a table with square 0 alone is no board.
  EXPECT_THROW(ParseBoardTable("0 | special | Start | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0\n"), GameError);
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

TEST(BoardFile, SkinNamesThatLeaveSkinsFallBackToTheSpaceBoard) {
  testing::TempFolder dir;
  const std::string prices = FileText(testing::DefaultPricesFile());
  dir.Write("Skins/space/Data/prices.dat", prices);
  std::string other = prices;
  other[32] = 9;
  dir.Write("elsewhere/Data/prices.dat", other);  // reachable as Skins/../elsewhere
  // The last name enters a folder before climbing out: Skins/a/../../elsewhere is again elsewhere
  // beside Skins.
  for (const char* name : {"../elsewhere", "..", "", "a/../../elsewhere"}) {
    EXPECT_EQ(BoardFilePath(dir.str(), name), BoardFilePath(dir.str(), "space")) << name;
  }
}

}  // namespace
}  // namespace kelvaro

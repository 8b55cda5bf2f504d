// Whole computer games must come out the same, move for move, whatever is done
// to make the headless clock faster: the hash of each game's final state is
// pinned for a fixed set of seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "core/board_file.h"
#include "sim/headless_clock.h"
#include "sim/play.h"
#include "sim/replay.h"

namespace kelvaro::sim {
namespace {

struct Pinned {
  int players;
  std::uint64_t seed;
  std::uint64_t hash;
};

// Computed from the clock that copied and compared the whole game around every
// frame tick.
constexpr Pinned kPinned[] = {
    {2, 7, 0x9D9A8C9B4143CE04ULL},  {2, 8, 0x8D7C0A67CF1188ACULL},  {2, 9, 0x8C5634350BB0D238ULL},
    {2, 10, 0xF9BEA5DDDBEAAE83ULL}, {2, 11, 0x12415E730C052DE4ULL}, {3, 7, 0xF34BA41907D47D1DULL},
    {3, 8, 0xFB9B00960670698FULL},  {3, 9, 0x919F938361C3D9B6ULL},  {3, 10, 0xD3800F38D6AA041CULL},
    {3, 11, 0x6A79ACE1DB0B40CDULL}, {4, 7, 0x0AE888134556A62CULL},  {4, 8, 0xFD6948D29CE52213ULL},
    {4, 9, 0x0709A29E3C54002FULL},  {4, 10, 0xF69CDEEA3183AB5FULL}, {4, 11, 0x49356E12F2419415ULL},
    {4, 12, 0xD07A71956256506BULL}, {4, 13, 0x0EC21AADA28C1DB6ULL}, {4, 14, 0x1A0CD49EB68DF743ULL},
    {4, 15, 0x0B12B4D578B4E72FULL}, {4, 16, 0xED766CB410FB7C10ULL}, {4, 17, 0x381B79362140A038ULL},
    {4, 18, 0x9CC32AE0B8B7A01BULL}, {4, 19, 0xB358949D5925F17CULL}, {4, 20, 0x1E5BDF6B9EDD9B5EULL},
    {4, 21, 0x3F7411059040BFEEULL}, {4, 22, 0xBFA0894C864C6837ULL}, {4, 23, 0x6AD739C7F5E45260ULL},
    {4, 24, 0xE2937F32870A8026ULL}, {4, 25, 0x7570E97813981CD4ULL}, {4, 26, 0xA431FDEB8DFB21B6ULL},
};

std::string GameDir() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return dir ? dir : ".";
}

TEST(PlayHash, FinalStatesStayTheSame) {
  const Board board = ReadBoardFile(BoardFilePath(GameDir(), "space"));
  for (const Pinned& p : kPinned) {
    const GameResult r = PlayOneGame(board, p.players, p.seed, 500);
    EXPECT_EQ(r.stateHash, p.hash) << p.players << " players, seed " << p.seed;
  }
}

// The clock's shortcuts agree with the plain way in whole games: the quick
// look at the frames while the computer waits takes the same frames for idle
// as copying and comparing the whole game does, and a walking frame is the
// step alone.
TEST(PlayHash, ClockShortcutsAgreeWithThePlainWay) {
  struct Checking {
    Checking() { CheckClockShortcuts(true); }
    ~Checking() { CheckClockShortcuts(false); }
  } checking;
  const Board board = ReadBoardFile(BoardFilePath(GameDir(), "space"));
  for (const Pinned& p : kPinned) {
    GameResult r;
    EXPECT_NO_THROW(r = PlayOneGame(board, p.players, p.seed, 500))
        << p.players << " players, seed " << p.seed;
    EXPECT_EQ(r.stateHash, p.hash) << p.players << " players, seed " << p.seed;
  }
}

// --hash folds the final states of all games, in game order, into one line.
TEST(PlayHash, TheHashOptionPrintsTheRunsCombinedHash) {
  std::uint64_t expected = 0;
  for (const Pinned& p : kPinned) {
    if (p.players == 4 && p.seed >= 7 && p.seed <= 9) expected = expected * 31 + p.hash;
  }
  char line[64];
  std::snprintf(line, sizeof line, "final states hash: %016llx\n",
                static_cast<unsigned long long>(expected));

  std::ostringstream out;
  std::ostringstream err;
  std::streambuf* old = std::cout.rdbuf(out.rdbuf());
  const int status =
      PlayMain({"--games", "3", "--players", "4", "--seed", "7", "--max-turns", "500", "--hash"},
               GameDir(), err);
  std::cout.rdbuf(old);
  EXPECT_EQ(status, kExitOk) << err.str();
  EXPECT_NE(out.str().find(line), std::string::npos) << out.str();

  // Without the option the summary is as it always was.
  std::ostringstream plain;
  old = std::cout.rdbuf(plain.rdbuf());
  PlayMain({"--games", "3", "--players", "4", "--seed", "7"}, GameDir(), err);
  std::cout.rdbuf(old);
  EXPECT_EQ(plain.str().find("hash"), std::string::npos) << plain.str();
}

}  // namespace
}  // namespace kelvaro::sim

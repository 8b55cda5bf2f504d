// Whole computer games must come out the same, move for move, whatever is done
// to make the simulator faster: the hash of each game's final state is pinned
// for a fixed set of seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "files/board_file.h"
#include "sim/play.h"
#include "sim/replay.h"

namespace kelvaro::sim {
namespace {

struct Pinned {
  int players;
  std::uint64_t seed;
  std::uint64_t hash;
};

// The rules layer's hash of each game's final state (core/state_hash.h).
// Pinned when the rules stopped waiting for frames: those games were compared
// field by field with the games of the frame-driven simulator before it, and
// only the flags that simulator left for the board's next frame differed.
constexpr Pinned kPinned[] = {
    {2, 7, 0xE06D249F66E7E0F7ULL},  {2, 8, 0x976E429073116E7FULL},  {2, 9, 0xDA131016AFA56116ULL},
    {2, 10, 0x76F18BE45C3E390EULL}, {2, 11, 0x6215D830FF42E90BULL}, {3, 7, 0x89928C78783F2868ULL},
    {3, 8, 0x9E42B017A43FF733ULL},  {3, 9, 0xAC128A20EF576D32ULL},  {3, 10, 0x3784D6F588C9E02FULL},
    {3, 11, 0x8CAD999B08B9B0AEULL}, {4, 7, 0x42718D2D305ED287ULL},  {4, 8, 0x8EE60C081575ABEBULL},
    {4, 9, 0x668B3497D4540A2BULL},  {4, 10, 0x63A0B4897AE08B3CULL}, {4, 11, 0x2A9FEAF23C589A3DULL},
    {4, 12, 0xA0FF1BE1E1CE409DULL}, {4, 13, 0xF4E7F07103BD86B1ULL}, {4, 14, 0x025D183714AB05B9ULL},
    {4, 15, 0x8443655DFF910B85ULL}, {4, 16, 0x90D803EF2E6C3A0BULL}, {4, 17, 0x93F94C07E8E7D2BFULL},
    {4, 18, 0x2ED837A1A5E0D792ULL}, {4, 19, 0x60791DC4BA80A668ULL}, {4, 20, 0x060DA195B9209C50ULL},
    {4, 21, 0x7BCE62EE6F38DBE8ULL}, {4, 22, 0x8F1E638540EF63CDULL}, {4, 23, 0x45B731643006F5E8ULL},
    {4, 24, 0x637644D5B840CA01ULL}, {4, 25, 0x9876803A53D0ACDBULL}, {4, 26, 0xA83E7167BBCA6ADDULL},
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

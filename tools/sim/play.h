// kelvaro-sim play: whole computer-only games, headless, on virtual time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"

namespace kelvaro {
struct Game;
}

namespace kelvaro::sim {

using Board = std::array<TLand, kSquareCount>;

struct GameResult {
  int winner = 0;  // 0 when the turn limit came first
  int turns = 0;
  int bankruptcies = 0;
  bool stalled = false;  // nothing left to happen before an end: a rules fault
  // The final game's hash (core/state_hash.h), so a faster simulator can be
  // shown to play the same games.
  std::uint64_t stateHash = 0;
};

// One game of `players` computer players from the start of a hot-seat game.
GameResult PlayOneGame(const Board& board, int players, std::uint64_t seed, int maxTurns);

struct PlayOptions {
  int games = 100;
  int players = 4;
  std::uint64_t seed = 1;
  int maxTurns = 500;
  std::optional<std::filesystem::path> board;
  std::optional<std::filesystem::path> json;
  bool hash = false;  // print the combined hash of every game's final state
  // Games played side by side; the results do not depend on it. 0: one per
  // processor.
  int threads = 0;
  std::filesystem::path appFolder;
};

PlayOptions ParsePlayArgs(const std::vector<std::string>& args,
                          const std::filesystem::path& appFolder);

struct PlaySummary {
  int games = 0;
  int gamesWithWinner = 0;
  std::array<int, 4> winsBySeat{};
  double turnsMean = 0;
  double turnsMedian = 0;
  int turnsMax = 0;
  int bankruptcies = 0;
  int stalled = 0;
  double gamesPerSecond = 0;
  // Every game's final state hash, folded in game order as h = h * 31 + hash:
  // one number that shows a whole run played the same games.
  std::uint64_t finalStatesHash = 0;
};

// Game i is seeded with seed + i. Games run side by side on the options'
// threads, and their results are taken in game order.
PlaySummary PlayGames(const Board& board, const PlayOptions& options);

std::string SummaryText(const PlaySummary& s, int players, bool hash = false);
std::string SummaryJson(const PlaySummary& s, int players);

int PlayMain(const std::vector<std::string>& args, const std::filesystem::path& appFolder,
             std::ostream& err);

}  // namespace kelvaro::sim

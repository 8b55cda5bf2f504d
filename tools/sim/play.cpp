/*
 * Plays whole games between computer seats on virtual time and reports statistics over them.
 * PlayMain parses the options, reads the board, hands both to PlayGames, then prints the text
 * summary and, if asked, writes the JSON. PlayGames spreads PlayOneGame calls over threads; each
 * call builds its own game, timers and order, so the threads share the read-only board, the
 * options, the result slots and the block's counter and failure. Tally runs on the calling thread
 * once a block's helpers have joined, because the hash it folds depends on game order.
 */
#include "sim/play.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <mutex>
#include <numeric>
#include <span>
#include <sstream>
#include <thread>

#include "core/errors.h"
#include "core/game.h"
#include "core/order.h"
#include "core/state_hash.h"
#include "files/board_file.h"
#include "files/file_io.h"
#include "sim/headless_clock.h"
#include "sim/json_writer.h"
#include "sim/replay.h"

namespace kelvaro::sim {
namespace {

// A computer turn takes seconds; one that has not ended after this long
// never will.
constexpr TimerSet::Millis kStallLimit = 30 * 60 * 1000;

// Only digits pass, so a sign, a space or an empty value is refused before the conversion. The
// nine-digit cap keeps std::stoi within a 32-bit int. Both lo and hi are allowed values.
int ParseCount(const std::string& option, const std::string& v, int lo, int hi) {
  if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) {
    throw InputError(option + " needs a whole number");
  }
  const int n = std::stoi(v);
  if (n < lo || n > hi) {
    std::ostringstream m;
    m << option << " must lie in " << lo << ".." << hi;
    throw InputError(m.str());
  }
  return n;
}

std::string Fixed(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// One game's result into the summary (in game order).
void Tally(PlaySummary& s, std::vector<int>& turns, const GameResult& r) {
  ++s.games;
  // Seats count from 1 and the array from 0: a win by seat 3 goes to winsBySeat[2]. A winner of 0
  // adds to no seat.
  if (r.winner > 0) {
    ++s.gamesWithWinner;
    ++s.winsBySeat[static_cast<std::size_t>(r.winner - 1)];
  }
  s.bankruptcies += r.bankruptcies;
  s.stalled += r.stalled ? 1 : 0;
  // The fold wraps modulo 2^64 and depends on order: hashes 5 then 7 give 5 * 31 + 7 = 162, but 7
  // then 5 give 222.
  s.finalStatesHash = s.finalStatesHash * 31 + r.stateHash;
  turns.push_back(r.turns);
}

}  // namespace

GameResult PlayOneGame(const Board& board, int players, std::uint64_t seed, int maxTurns) {
  Game g;
  SetUpNewPlayers(g, kDefaultStartMoney);
  g.Squares = board;
  g.PlayerCount = static_cast<std::uint8_t>(players);
  g.CurrentPlayer = 1;
  g.NoGameRunning = 0;
  g.NetworkGame = 0;
  for (TPlayer& p : g.Players) p.Human = 0;
  TimerSet timers = HeadlessTimers();
  TimerPacing pace(timers);
  GameOrder order(g, pace, seed);
  order.ComputerLooks();

  GameResult r;
  // The first player's turn is already under way, so the count starts at 1 and grows with each
  // change of CurrentPlayer.
  r.turns = 1;
  int current = g.CurrentPlayer;
  TimerSet::Millis turnStart = timers.Now();
  while (g.Winner == 0) {
    // When the clock has nothing more to run and nobody has won, the game can't go on, so it ends
    // as stalled.
    if (!StepClock(order, timers)) {
      r.stalled = true;
      break;
    }
    if (g.CurrentPlayer != current) {
      current = g.CurrentPlayer;
      // The stall limit applies to one player's turn, measured in the timers' virtual
      // milliseconds, so it starts afresh here.
      turnStart = timers.Now();
      // Tested before counting: with maxTurns 2 the first change of player makes turns 2 and the
      // second one ends the game, still at 2. A win made in that same step is kept, since the
      // winner is read after the loop.
      if (r.turns == maxTurns) break;
      ++r.turns;
    } else if (timers.Now() - turnStart > kStallLimit) {
      r.stalled = true;
      break;
    }
  }
  r.winner = g.Winner;
  r.stateHash = StateHash(g);
  for (int p = 1; p <= players; ++p) r.bankruptcies += g.Player(p).Bankrupt != 0 ? 1 : 0;
  return r;
}

PlayOptions ParsePlayArgs(const std::vector<std::string>& args,
                          const std::filesystem::path& appFolder) {
  PlayOptions o;
  o.appFolder = appFolder;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the option's value, so the loop's own ++i goes on to the next option. `a` still
    // names the option for error messages. An option given twice keeps its last value.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw InputError(a + " needs a value");
      return args[++i];
    };
    if (a == "--games") {
      o.games = ParseCount(a, value(), 1, 100000000);
    } else if (a == "--players") {
      o.players = ParseCount(a, value(), 2, 4);
    } else if (a == "--seed") {
      o.seed = static_cast<std::uint64_t>(ParseCount(a, value(), 0, 999999999));
    } else if (a == "--max-turns") {
      o.maxTurns = ParseCount(a, value(), 1, 100000000);
    } else if (a == "--board") {
      o.board = value();
    } else if (a == "--json") {
      o.json = value();
    } else if (a == "--threads") {
      o.threads = ParseCount(a, value(), 1, 256);
    } else if (a == "--hash") {
      o.hash = true;
    } else {
      throw InputError("unknown argument " + a);
    }
  }
  return o;
}

PlaySummary PlayGames(const Board& board, const PlayOptions& o) {
  PlaySummary s;
  std::vector<int> turns;
  turns.reserve(static_cast<std::size_t>(o.games));
  // hardware_concurrency may return 0 when the count is unknown; the lower bound makes that 1.
  // There are never more threads than games: 8 processors and 3 games give 3.
  const int threads =
      std::clamp(o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency()),
                 1, std::max(o.games, 1));
  // Games are played a block at a time, each block's by all threads, the
  // next free game first; the results are then taken in game order.
  constexpr int kBlock = 4096;
  // Reused for each block, so at most 4096 full results are held at once however many games are
  // played.
  std::vector<GameResult> block(static_cast<std::size_t>(std::min(o.games, kBlock)));
  const auto start = std::chrono::steady_clock::now();
  for (int first = 0; first < o.games; first += kBlock) {
    const int n = std::min(kBlock, o.games - first);
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
      try {
        // fetch_add gives each index to one thread, so no two write the same slot. Relaxed order
        // is enough because the results are read after the threads have joined.
        for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) {
          block[static_cast<std::size_t>(i)] = PlayOneGame(
              board, o.players, o.seed + static_cast<std::uint64_t>(first + i), o.maxTurns);
        }
      } catch (...) {
        // Moving the counter to the end makes the other threads stop after their current game. The
        // exception is stored, since one that left a helper's function would end the program; the
        // first one stored wins.
        next = n;
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    };
    {
      // The helpers join at the end of this scope, after which `block` and `failure` can be read
      // without a lock. The calling thread works too, hence t from 1: four threads need three
      // helpers.
      std::vector<std::jthread> helpers;
      for (int t = 1; t < std::min(threads, n); ++t) helpers.emplace_back(work);
      work();
    }
    if (failure) std::rethrow_exception(failure);
    for (int i = 0; i < n; ++i) Tally(s, turns, block[static_cast<std::size_t>(i)]);
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  s.gamesPerSecond = took.count() > 0 ? s.games / took.count() : 0;
  if (!turns.empty()) {
    s.turnsMean = std::accumulate(turns.begin(), turns.end(), 0.0) / turns.size();
    std::sort(turns.begin(), turns.end());
    const std::size_t n = turns.size();
    // An even count takes the mean of the two middle values: 10, 20, 40, 50 gives (20 + 40) / 2.0
    // = 30. This and the maximum below need the sorted order.
    s.turnsMedian = n % 2 ? turns[n / 2] : (turns[n / 2 - 1] + turns[n / 2]) / 2.0;
    s.turnsMax = turns.back();
  }
  return s;
}

std::string SummaryText(const PlaySummary& s, int players, bool hash) {
  std::ostringstream t;
  t << "games played: " << s.games << "\n";
  t << "games with a winner: " << s.gamesWithWinner << "\n";
  t << "wins by seat:";
  for (int p = 0; p < players; ++p) t << " " << p + 1 << ": " << s.winsBySeat[p];
  t << "\nturns per game: mean " << Fixed(s.turnsMean) << ", median " << Fixed(s.turnsMedian)
    << ", max " << s.turnsMax << "\n";
  t << "bankruptcies: " << s.bankruptcies << "\n";
  if (s.stalled > 0) t << "stalled games: " << s.stalled << "\n";
  t << "games per second: " << Fixed(s.gamesPerSecond) << "\n";
  if (hash) {
    char buf[32];
    // Padded to sixteen hex digits, so the hashes of two runs can be compared as text. SummaryJson
    // does not carry this value.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(s.finalStatesHash));
    t << "final states hash: " << buf << "\n";
  }
  return t.str();
}

std::string SummaryJson(const PlaySummary& s, int players) {
  JsonWriter w;
  w.BeginObject();
  w.Field("GamesPlayed", s.games);
  w.Field("GamesWithWinner", s.gamesWithWinner);
  w.Key("WinsBySeat");
  w.BeginArray();
  for (int p = 0; p < players; ++p) w.Number(s.winsBySeat[p]);
  w.EndArray();
  w.Key("TurnsPerGame");
  w.BeginObject();
  w.Key("Mean");
  w.Decimal(s.turnsMean);
  w.Key("Median");
  w.Decimal(s.turnsMedian);
  w.Field("Max", s.turnsMax);
  w.EndObject();
  w.Field("Bankruptcies", s.bankruptcies);
  w.Field("StalledGames", s.stalled);
  w.Key("GamesPerSecond");
  w.Decimal(s.gamesPerSecond);
  w.EndObject();
  return w.Text() + "\n";
}

int PlayMain(const std::vector<std::string>& args, const std::filesystem::path& appFolder,
             std::ostream& err) {
  PlayOptions o;
  Board board;
  // A usage fault prints the usage text, a fault in the board file just its message; both return
  // kExitBadInput.
  try {
    o = ParsePlayArgs(args, appFolder);
    board = o.board ? ReadBoardFile(*o.board)
                    : ReadBoardFile(BoardFilePath(o.appFolder.string(), "space"));
  } catch (const InputError& e) {
    err << "kelvaro-sim play: " << e.what() << "\n"
        << "usage: kelvaro-sim play [--games N] [--players P] [--seed S] [--max-turns T]"
           " [--board PRICES.dat] [--json OUT.json] [--hash] [--threads N]\n";
    return kExitBadInput;
  } catch (const GameError& e) {
    err << "kelvaro-sim play: " << e.what() << "\n";
    return kExitBadInput;
  }
  const PlaySummary s = PlayGames(board, o);
  // Printed before the JSON is written, so the figures survive a failed write, which returns
  // kExitFailed.
  std::cout << SummaryText(s, o.players, o.hash);
  if (o.json) {
    try {
      const std::string json = SummaryJson(s, o.players);
      WriteFileAtomic(*o.json,
                      std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()),
                      o.json->string());
    } catch (const std::exception& e) {
      err << "kelvaro-sim play: " << e.what() << "\n";
      return kExitFailed;
    }
  }
  return kExitOk;
}

}  // namespace kelvaro::sim

// kelvaro-sim replay: apply a command log to a game as every computer of the
// game applied it, and write the result.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clock/timer_pacing.h"
#include "core/game.h"
#include "core/order.h"

namespace kelvaro::sim {

// Exit statuses of the simulator's commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // the result could not be written
inline constexpr int kExitBadInput = 2;  // usage, a malformed log, an unreadable file

// A command-line or input fault: exit 2 with this message.
class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& m) : std::runtime_error(m) {}
};

struct LogEntry {
  int line = 0;  // in the log file, from 1
  int slot = 0;  // the sending player, 1..4; 0 for a WAIT entry
  std::string text;
  int waitMs = 0;  // WAIT MS: the clock runs on by MS milliseconds
};

// What a log's head says about the game it comes from.
struct LogHead {
  std::optional<bool> network;  // GAME NETWORK / GAME LOCAL
  std::optional<int> money;     // MONEY N: every player's start money
};

// The log's entries: "S TEXT" a line, S a slot 1..4, one space, then the
// command text exactly (a trailing CR is dropped); or "WAIT MS". Before the
// first entry, "GAME LOCAL" or "GAME NETWORK" and "MONEY N" say how the game
// began. Blank lines and lines that start with '#' are skipped. Throws
// InputError naming the first bad line.
std::vector<LogEntry> ParseLog(std::string_view text, std::string_view logName,
                               LogHead* head = nullptr);

struct ReplayOptions {
  std::filesystem::path log;
  std::optional<std::filesystem::path> board;
  std::optional<std::filesystem::path> load;
  std::optional<int> players;
  std::optional<std::filesystem::path> save;
  std::optional<std::filesystem::path> json;
  // A hand-written local game: the entries are the players' clicks, and the
  // replay draws the dice and cards (from --seed) and plays the computer.
  bool hotseat = false;
  std::optional<std::uint64_t> seed;
  std::filesystem::path appFolder;  // where the default skin's board lives
  LogHead head;                     // from the log
};

// Reads `kelvaro-sim replay` arguments (after the word "replay").
ReplayOptions ParseReplayArgs(const std::vector<std::string>& args,
                              const std::filesystem::path& appFolder);

// The game the log is applied to: a new game on the board file, its seats
// still to be set up by the log (or by --players), or a loaded saved game,
// watched by no player.
struct ReplayGame {
  explicit ReplayGame(const ReplayOptions& options);
  ReplayGame(const ReplayGame&) = delete;
  Game game;
  TimerSet timers;
  TimerPacing pace{timers};
  GameOrder order;  // --hotseat: the dice, the cards and the computer
  bool hotseat = false;
};

// Applies one entry as every computer applied it (core/commands.h's
// Perform); with --hotseat as the player's click (the order draws the dice
// and plays on). A WAIT entry runs the clock. Returns the verdict's name
// when the entry was ignored.
std::optional<std::string> ApplyEntry(ReplayGame& r, const LogEntry& entry);

// The whole command; messages go to `err`. Returns the exit status.
int RunReplay(const ReplayOptions& options, std::ostream& err);
int ReplayMain(const std::vector<std::string>& args, const std::filesystem::path& appFolder,
               std::ostream& err);

}  // namespace kelvaro::sim

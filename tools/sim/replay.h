// kelvaro-sim replay: apply a command log to a game as a network observer
// would, and write the result.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"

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

// The log's entries: "S TEXT" a line, S a slot 1..4, one space, then the
// command text exactly (a trailing CR is dropped); or "WAIT MS". Blank lines and lines that
// start with '#' are skipped. Throws InputError naming the first bad line.
std::vector<LogEntry> ParseLog(std::string_view text, std::string_view logName);

struct ReplayOptions {
  std::filesystem::path log;
  std::optional<std::filesystem::path> board;
  std::optional<std::filesystem::path> load;
  std::optional<int> players;
  std::optional<std::filesystem::path> save;
  std::optional<std::filesystem::path> json;
  bool hotseat = false;  // a local game: entries act as local clicks
  std::optional<std::uint64_t> seed;
  std::filesystem::path appFolder;  // where the default skin's board lives
};

// Reads `kelvaro-sim replay` arguments (after the word "replay").
ReplayOptions ParseReplayArgs(const std::vector<std::string>& args,
                              const std::filesystem::path& appFolder);

// The observer game the log is applied to: a new game on the board file or a
// loaded saved game, watched by no player.
Game StartReplayGame(const ReplayOptions& options);

// Frame ticks until no token walks, then one more.
void SettleFrames(Game& g);

// Hands one entry to the receiver through the network decode path; in a
// hot-seat game it performs the command's action directly, as the local
// click would. A WAIT entry runs the clock.
// Returns the receiver's verdict name when the entry was ignored.
std::optional<std::string> ApplyEntry(Game& g, const LogEntry& entry);

// The whole command; messages go to `err`. Returns the exit status.
int RunReplay(const ReplayOptions& options, std::ostream& err);
int ReplayMain(const std::vector<std::string>& args, const std::filesystem::path& appFolder,
               std::ostream& err);

}  // namespace kelvaro::sim

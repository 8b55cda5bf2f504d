// Every game's commands in the order they were applied, one "SLOT TEXT" line
// each, as `kelvaro-sim replay` reads them: a player who reports a problem
// attaches the log, and the replay plays the game again exactly.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kelvaro {

struct Command;

class CommandLog {
 public:
  // Opens Logs/<kind>-<UTC time>.log beside the Save folder and writes its
  // head: what the replay needs to start the game as it started (local or
  // network, the start money). A log that cannot be written is skipped (the
  // game goes on without it).
  void Open(const std::filesystem::path& gameFolder, bool network, int startMoney);
  // A command as applied: "SLOT TEXT".
  void Write(int by, const Command& c);
  // A line "SLOT TEXT" as it stands.
  void Write(std::string_view entry);
  void Comment(std::string_view text);
  bool IsOpen() const { return out_.is_open(); }
  // Command lines written since the program started (kept or not).
  std::size_t Lines() const { return lines_; }
  const std::filesystem::path& Path() const { return path_; }
  void Close();

 private:
  std::ofstream out_;
  std::filesystem::path path_;
  std::size_t lines_ = 0;
};

// A file name that says when (UTC) and what kind of game it was:
// "<kind>-YYYYMMDD-HHMMSS" plus the extension ("network", "local").
std::string StampedFileName(std::string_view kind, std::string_view extension);
inline std::string NetworkFileName(std::string_view extension) {
  return StampedFileName("network", extension);
}

}  // namespace kelvaro

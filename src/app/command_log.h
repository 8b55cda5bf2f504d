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

// A log takes chat lines until it holds this many bytes; past it the game's
// commands go on being written (a replay needs every one), its chat no more.
inline constexpr std::size_t kLogChatBound = 4 * 1024 * 1024;

class CommandLog {
 public:
  // Opens Logs/<kind>-<UTC time>.log beside the Save folder and writes its
  // head: what the replay needs to start the game as it started (local or
  // network, the start money). A log that cannot be written is skipped (the
  // game goes on without it).
  void Open(const std::filesystem::path& gameFolder, bool network, int startMoney);
  // A command as applied: "SLOT TEXT". A chat line past the log's bound is
  // left out (once, a comment says so).
  void Write(int by, const Command& c);
  // A line "SLOT TEXT" as it stands.
  void Write(std::string_view entry);
  void Comment(std::string_view text);
  bool IsOpen() const { return out_.is_open(); }
  // Command lines written since the program started (kept or not).
  std::size_t Lines() const { return lines_; }
  const std::filesystem::path& Path() const { return path_; }
  // Bytes written to the open log.
  std::size_t Bytes() const { return bytes_; }
  // The bound past which chat lines are left out (kLogChatBound; tests set
  // a smaller one).
  void SetChatBound(std::size_t bytes) { chatBound_ = bytes; }
  void Close();

 private:
  void Line(std::string_view prefix, std::string_view text);

  std::ofstream out_;
  std::filesystem::path path_;
  std::size_t lines_ = 0;
  std::size_t bytes_ = 0;
  std::size_t chatBound_ = kLogChatBound;
  bool chatDropped_ = false;
};

// A file name that says when (UTC) and what kind of game it was:
// "<kind>-YYYYMMDD-HHMMSS" plus the extension ("network", "local").
std::string StampedFileName(std::string_view kind, std::string_view extension);
inline std::string NetworkFileName(std::string_view extension) {
  return StampedFileName("network", extension);
}

}  // namespace kelvaro

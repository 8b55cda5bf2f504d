#include "app/command_log.h"

#include <chrono>
#include <ctime>

#include "core/commands.h"
#include "core/errors.h"
#include "files/folders.h"

namespace kelvaro {

std::string StampedFileName(std::string_view kind, std::string_view extension) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return std::string(kind) + "-" + stamp + std::string(extension);
}

void CommandLog::Open(const std::filesystem::path& gameFolder, bool network, int startMoney) {
  Close();
  const auto folder = gameFolder / "Logs";
  try {
    EnsureFolder(folder, "Logs");
  } catch (const GameError&) {
    return;  // the game goes on without its log
  }
  path_ = folder / StampedFileName(network ? "network" : "local", ".log");
  for (int n = 2; std::filesystem::exists(path_) && n < 100; ++n) {
    path_ =
        folder / StampedFileName(network ? "network" : "local", "-" + std::to_string(n) + ".log");
  }
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    path_.clear();
    return;
  }
  bytes_ = 0;
  chatDropped_ = false;
  Line("", std::string("# Kelvaro ") + (network ? "network" : "local") + " game.");
  Line("", "# Replay: kelvaro-sim replay " + path_.filename().string() + " --save OUT.sav");
  Line("", std::string("GAME ") + (network ? "NETWORK" : "LOCAL"));
  Line("", "MONEY " + std::to_string(startMoney));
}

void CommandLog::Write(int by, const Command& c) {
  if (c.key == CommandKey::CHT && bytes_ >= chatBound_) {
    // A flood of chat fills no disk; the game's own commands go on.
    ++lines_;
    if (!chatDropped_) {
      chatDropped_ = true;
      Comment("the log is full: chat lines are no longer written");
    }
    return;
  }
  Write(std::to_string(by) + " " + EncodeCommand(c));
}

void CommandLog::Write(std::string_view entry) {
  ++lines_;
  Line("", entry);
}

void CommandLog::Comment(std::string_view text) {
  Line("# ", text);
}

void CommandLog::Line(std::string_view prefix, std::string_view text) {
  if (!out_.is_open()) return;
  // One line each: a line break inside a peer's text would start a line of
  // its own in the log (a command the replay would play).
  std::string line(prefix);
  line += text;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  line += '\n';
  out_ << line;
  out_.flush();
  bytes_ += line.size();
}

void CommandLog::Close() {
  if (out_.is_open()) out_.close();
}

}  // namespace kelvaro

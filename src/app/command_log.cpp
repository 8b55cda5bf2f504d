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
  out_ << "# Kelvaro " << (network ? "network" : "local") << " game.\n"
       << "# Replay: kelvaro-sim replay " << path_.filename().string() << " --save OUT.sav\n"
       << "GAME " << (network ? "NETWORK" : "LOCAL") << "\n"
       << "MONEY " << startMoney << "\n";
  out_.flush();
}

void CommandLog::Write(int by, const Command& c) {
  Write(std::to_string(by) + " " + EncodeCommand(c));
}

void CommandLog::Write(std::string_view entry) {
  ++lines_;
  if (!out_.is_open()) return;
  // One command per line: a line break inside a peer's text would start a
  // line of its own in the log.
  std::string line(entry);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  out_ << line << '\n';
  out_.flush();
}

void CommandLog::Comment(std::string_view text) {
  if (!out_.is_open()) return;
  out_ << "# " << text << '\n';
  out_.flush();
}

void CommandLog::Close() {
  if (out_.is_open()) out_.close();
}

}  // namespace kelvaro

// kelvaro-sim: headless games for bug reports, regression tests and
// measurements. Each command is a row of the table below.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/net_peer.h"
#include "sim/play.h"
#include "sim/replay.h"

namespace {

using Command = int (*)(const std::vector<std::string>& args,
                        const std::filesystem::path& appFolder, std::ostream& err);

struct CommandRow {
  std::string_view name;
  Command run;
};

constexpr CommandRow kCommands[] = {
    {"replay", kelvaro::sim::ReplayMain},
    {"play", kelvaro::sim::PlayMain},
    {"net", kelvaro::sim::NetPeerMain},
};

// The game folder is the one the simulator is installed in, as the game's
// own folder is the one it starts in.
std::filesystem::path AppFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  return std::filesystem::current_path(ec);
}

int Usage() {
  std::cerr << "usage: kelvaro-sim replay LOG [--board PRICES.dat] [--load GAME.sav]"
               " [--players N] [--hotseat] [--seed N] [--save OUT.sav] [--json OUT.json]\n"
               "       kelvaro-sim play [--games N] [--players P] [--seed S] [--max-turns T]"
               " [--board PRICES.dat] [--json OUT.json] [--hash] [--threads N]\n"
               "       kelvaro-sim net host --port PORT --players N [--password P] [--seed S]"
               " [--max-turns T] [--save OUT.sav] [--json OUT.json]\n"
               "       kelvaro-sim net host --port PORT --load GAME.sav [--players N] ...\n"
               "       kelvaro-sim net join --address HOST:PORT --name NAME [--password P]"
               " [--seed S] [--save OUT.sav] [--json OUT.json]\n";
  return kelvaro::sim::kExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view name = argv[1];
  for (const CommandRow& c : kCommands) {
    if (c.name == name) {
      try {
        return c.run(std::vector<std::string>(argv + 2, argv + argc), AppFolder(), std::cerr);
      } catch (const std::exception& e) {
        std::cerr << "kelvaro-sim: " << e.what() << "\n";
        return kelvaro::sim::kExitFailed;
      }
    }
  }
  return Usage();
}

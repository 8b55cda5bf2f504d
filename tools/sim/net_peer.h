// kelvaro-sim net host|join: an instance without a window that hosts or joins
// a session over real sockets and plays its own slot with simple honest rules.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/game.h"

namespace kelvaro::sim {

// A refused join (the reason goes to stderr).
inline constexpr int kExitRefused = 3;

struct NetPeerOptions {
  bool host = false;
  std::uint16_t port = 0;  // host: where to listen
  int players = 0;         // host: 2..4 (with --load: the players to wait for, itself included)
  // host: a saved game to go on with (its seats nobody takes are the computer's)
  std::optional<std::filesystem::path> load;
  std::string address;  // join: HOST:PORT
  std::string name;     // join: the player's name
  std::string password;
  std::uint64_t seed = 1;
  int maxTurns = 500;  // host; joiners learn the host's limit
  // Waits this long before each command of its own (a game that lasts long
  // enough for a test to cut a link in it).
  std::chrono::milliseconds pace{0};
  // host: how long the game waits for a player who lost the connection
  // before the computer plays his seat.
  std::chrono::milliseconds lostWait{120000};
  std::optional<std::filesystem::path> save;
  std::optional<std::filesystem::path> json;
  std::filesystem::path appFolder;
};

NetPeerOptions ParseNetPeerArgs(const std::vector<std::string>& args,
                                const std::filesystem::path& appFolder);

// The one decision of the player of `seat` whose last command came back: the
// commands of a click on the board or the trade screen, as the window would
// make them. None when nothing is to be done now.
std::vector<Command> PlayOneStep(const Game& g, int seat);

int NetPeerMain(const std::vector<std::string>& args, const std::filesystem::path& appFolder,
                std::ostream& err);

}  // namespace kelvaro::sim

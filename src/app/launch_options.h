// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

struct LaunchOptions {
  bool help = false;
  bool version = false;
  // --window / --fullscreen; the last one given wins. Full screen when neither.
  std::optional<bool> fullScreen;
  // --data DIR: the game data from another folder.
  std::optional<std::string> dataFolder;
  // --port N: the port this run hosts on, and the one typed addresses use.
  std::optional<std::uint16_t> port;
  // --join HOST[:PORT]: the game to join at start; no port = the default one.
  std::optional<std::string> joinHost;
  std::optional<std::uint16_t> joinPort;
};

struct LaunchParse {
  LaunchOptions options;
  // Empty when the command line was understood; else what was wrong.
  std::string error;
};

// `args` are the arguments after the program's name. "--name VALUE" and
// "--name=VALUE" are both accepted.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);

// HOST, HOST:PORT, [IPV6] or [IPV6]:PORT; a bare IPv6 address (more than one
// colon) is a host without a port. False when the host is empty or the port
// is no number in 1..65535.
bool ParseJoinAddress(const std::string& text, std::string& host,
                      std::optional<std::uint16_t>& port);

std::string UsageText(const std::string& program);
std::string VersionText();

}  // namespace kelvaro

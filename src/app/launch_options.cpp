/*
 * Turns the command line into a LaunchParse and holds the texts for --help and --version.
 * ParseLaunchOptions walks the arguments once and stops at the first mistake with the reason in
 * error; options read before it stay filled in, so callers look at error first. The ports of
 * --port and --join pass through one check that differs in the lowest number allowed. Nothing is
 * printed or opened here.
 */
#include "app/launch_options.h"

#include <charconv>

#include "kelvaro/version.h"

namespace kelvaro {
namespace {

// The whole text must be digits: from_chars takes no plus sign or leading space, stops at the x of
// "80x" short of the end, and reports a number too large for unsigned. On false, port keeps its
// old value.
bool ParsePort(const std::string& text, std::uint16_t lowest, std::uint16_t& port) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < lowest || value > 65535) {
    return false;
  }
  port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

// On false, host may already be overwritten, so use neither result then. "[::1]:4000" gives close
// = 4, host "::1" and port 4000.
bool ParseJoinAddress(const std::string& text, std::string& host,
                      std::optional<std::uint16_t>& port) {
  port.reset();
  std::string portText;
  bool hasPort = false;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      portText = rest.substr(1);
      hasPort = true;
    }
  } else {
    const auto colon = text.find(':');
    // One colon splits host from port; with a second, as in "::1", the whole text is the host.
    // "name:" counts as having a port, and its empty number is refused below.
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
      host = text.substr(0, colon);
      portText = text.substr(colon + 1);
      hasPort = true;
    } else {
      host = text;
    }
  }
  if (host.empty() || host.find_first_of(" \t/[]") != std::string::npos) return false;
  if (hasPort) {
    std::uint16_t p = 0;
    if (!ParsePort(portText, 1, p)) return false;
    port = p;
  }
  return true;
}

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchParse r;
  LaunchOptions& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (name.rfind("--", 0) == 0) {
      // Splits at the first = so that the value may hold more of them: "--data=a=b" gives the
      // folder "a=b".
      if (const auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    const bool wantsValue = name == "--data" || name == "--port" || name == "--join";
    if (wantsValue && !value) {
      if (i + 1 >= args.size()) {
        r.error = name + " needs a value";
        return r;
      }
      // The next argument is taken whatever it looks like: "--data --help" names a folder
      // "--help". Moving i on keeps it from being read as an option too.
      value = args[++i];
    } else if (!wantsValue && value) {
      r.error = name + " takes no value";
      return r;
    }
    if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else if (name == "--window") {
      o.fullScreen = false;
    } else if (name == "--fullscreen") {
      o.fullScreen = true;
    } else if (name == "--data") {
      if (value->empty()) {
        r.error = "--data needs a folder";
        return r;
      }
      o.dataFolder = *value;
    } else if (name == "--port") {
      std::uint16_t port = 0;
      // 0 passes here, while a --join port starts at 1.
      if (!ParsePort(*value, 0, port)) {
        r.error = "--port needs a number from 0 to 65535, not \"" + *value + "\"";
        return r;
      }
      o.port = port;
    } else if (name == "--join") {
      std::string host;
      std::optional<std::uint16_t> port;
      if (!ParseJoinAddress(*value, host, port)) {
        r.error = "--join needs HOST or HOST:PORT (port 1 to 65535), not \"" + *value + "\"";
        return r;
      }
      o.joinHost = host;
      // Assigned even when empty, so that "--join a:5 --join b" does not carry port 5 over to b.
      o.joinPort = port;
    } else {
      r.error = "unknown option " + args[i];
      return r;
    }
  }
  return r;
}

std::string UsageText(const std::string& program) {
  return "usage: " + program +
         " [OPTION]...\n"
         "Kelvaro, a property-trading board game in space for two to four players.\n"
         "\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "  --window            start in a window\n"
         "  --fullscreen        start full screen (the default)\n"
         "  --data DIR          read the game data from DIR\n"
         "  --port N            host network games on TCP port N\n"
         "  --join HOST[:PORT]  join the network game at HOST at start\n"
         "\n"
         "Settings go to $XDG_CONFIG_HOME/kelvaro, saved games and your own skins to\n"
         "$XDG_DATA_HOME/kelvaro; a portable game folder keeps them beside the program.\n";
}

std::string VersionText() {
  return std::string("Kelvaro ") + kKelvaroVersion + "\n";
}

}  // namespace kelvaro

// The network screens and the session, wired into the main window: the
// connection buttons, the session list, hosting and joining, the lobby, the
// commands of a network game, chat, the host leaving, and the command log.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/net_link.h"
#include "ui/net_screens.h"

namespace kelvaro {

class App;
struct MenuSet;

// Every command of a network game in the order it was applied, one
// "SLOT TEXT" line each, as `kelvaro-sim replay` reads them.
class CommandLog {
 public:
  // Opens Logs/network-<UTC time>.log beside the Save folder; a log that
  // cannot be written is skipped (the game goes on without it).
  void Open(const std::filesystem::path& gameFolder, int players);
  // A line "SLOT TEXT" of the session's log.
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

// A file name that says when (UTC) and that the game was a network game:
// "network-YYYYMMDD-HHMMSS" plus the extension.
std::string NetworkFileName(std::string_view extension);

struct NetWiring {
  NetWiring(App& app, MenuSet& set, std::unique_ptr<NetLink> link);
  App& app;
  NetScreens screens;
  std::unique_ptr<NetLink> link;
  CommandLog log;
  bool hostGone = false;

  // Collects the session's events and handles them; the window calls it
  // when woken.
  void Poll();
  void Handle(const NetEvent& e);
};

// Wires the network into the window; the menus must be wired first. `link`
// may be null (no network): the TCP/IP button then says why in the error box.
NetWiring& WireNetwork(App& app, MenuSet& set, std::unique_ptr<NetLink> link);

// The command line's --join: once started, the program goes straight to the
// multiplayer menu with the address typed and reads the list of games there.
void StartWithAddress(NetWiring& w, const std::string& address);

}  // namespace kelvaro

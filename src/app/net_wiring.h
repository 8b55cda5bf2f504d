// The network screens and the session, wired into the main window: the
// connection buttons, the session list, hosting and joining, the lobby, the
// commands of a network game, chat, the host leaving, and the command log.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/command_log.h"
#include "net/net_game.h"
#include "ui/net_screens.h"

namespace kelvaro {

class App;
struct MenuSet;

struct NetWiring {
  NetWiring(App& app, MenuSet& set, std::unique_ptr<net::NetGame> link);
  App& app;
  MenuSet& set;
  NetScreens screens;
  // This computer's network game (null: no network here).
  std::unique_ptr<net::NetGame> link;
  bool hostGone = false;

  // Collects the session's events and handles them; the window calls it
  // when woken.
  void Poll();
  void Handle(const net::NetNews& e);
};

// Wires the network into the window; the menus must be wired first. `link`
// may be null (no network): the TCP/IP button then says why in the error box.
NetWiring& WireNetwork(App& app, MenuSet& set, std::unique_ptr<net::NetGame> link);

// The command line's --join: once started, the program goes straight to the
// multiplayer menu with the address typed and reads the list of games there.
void StartWithAddress(NetWiring& w, const std::string& address);

}  // namespace kelvaro

// What the application needs from a network session: finding games, hosting,
// joining, sending, and the events that come back. The session itself runs
// its sockets off the main thread; it calls `wake` (from any thread) when
// events are waiting, and the window's loop collects them with Poll on the
// main thread, where every handler runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands.h"
#include "ui/net_screens.h"

namespace kelvaro {

struct NetEvent {
  enum class Kind {
    SessionsFound,  // the list of games changed: sessions, and text, the search's line
    HostNote,       // where others can join this host from outside, or why not: text
    Joined,         // this instance is in the session: the roster in `lobby`
    Roster,         // the lobby changed: `lobby` (the game's slots already follow)
    PlayerGone,     // slot left (text: the name)
    HostGone,       // the host left: the session is over
    Refused,        // a join failed: text is the reason for the error box
    StateTaken,     // the host's shared game replaced this one's: text, the line to show
  };
  Kind kind = Kind::Refused;
  std::vector<SessionRow> sessions = {};
  std::vector<std::string> names = {};
  int slot = 0;
  std::string text = {};
  LobbyRoster lobby = {};
};

// A seat of the saved game a host goes on with.
struct HostSeat {
  std::string name;
  int ship = 1;
  bool out = false;  // already out of the game
};

struct HostRequest {
  std::string session;
  std::string player;
  std::string password;  // empty: anyone may join
  int players = 2;
  std::int32_t startMoney = 1500;
  // A saved game going on: its seats (then `players` is their number).
  std::vector<HostSeat> seats;
};

// The session and the game side of this instance: commands are applied to
// the game in the host's order while Poll runs.
class NetLink {
 public:
  virtual ~NetLink() = default;
  // Looks for games on the local network and at `address` (a host's name or
  // address with an optional ":port") when it is not empty, beside the
  // window; SessionsFound events follow whenever the list changes. Called
  // again to keep the list fresh.
  virtual void Search(const std::string& address) = 0;
  // Opens a session as its host. Throws std::exception with the reason when
  // it cannot (the port is taken, ...).
  virtual void Host(const HostRequest& request) = 0;
  // Asks the row's host to let this player in; Joined or Refused follows.
  virtual void Join(const SessionRow& row, const std::string& player,
                    const std::string& password) = 0;
  // A command of this computer's player into the one order; applied here
  // too when it comes back.
  virtual void Submit(const Command& c) = 0;
  // The seat this computer plays (0 until joined).
  virtual int LocalSlot() const = 0;
  virtual void SendChat(const std::string& typed) = 0;
  // The lobby: token arrows, Start's availability, Start.
  virtual void ChangeToken(int step) = 0;
  virtual bool StartAvailable() const = 0;
  virtual void Start() = 0;
  // Leaves the session (the host closes it).
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual bool IsHost() const = 0;
  // The port this instance hosts on (0 when it hosts nothing).
  virtual std::uint16_t Port() const = 0;
  // Applies the commands that arrived and returns the other events, in
  // order. Main thread only.
  virtual std::vector<NetEvent> Poll() = 0;

  // Set by the window: called from any thread when events wait.
  std::function<void()> wake;
  // Set by the window: every command applied to the game, in order (main
  // thread, from Poll).
  std::function<void(int by, const Command&)> applied;
  // Set by the window: the Logs folder a session opened from now on writes
  // its desync logs into.
  std::function<std::filesystem::path()> logFolder;
};

}  // namespace kelvaro

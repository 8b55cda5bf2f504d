// One computer's side of a network game, between its game and the session.
// On the host every command goes through the game's order (core/order.h):
// the host's own player's, and every joiner's request, which the session
// hands over; the order checks it with the checks every computer makes,
// draws the dice and cards, applies it and passes it on (Session::Order). A
// joiner sends its player's commands to the host and applies the commands of
// the host's order as they come (core/commands.h's Perform). When every seat
// has pressed Start, the host's order sets the seats up ("PLN ", "NAM ",
// "PIC ", "NPJ "), so every computer's game begins alike and every log holds
// it; a player leaving after that is the host's order's "LFT ". The screens
// and the headless peer both drive it; everything runs on the main thread.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands.h"
#include "net/session.h"

namespace kelvaro {
struct Game;
class GameOrder;
}  // namespace kelvaro

namespace kelvaro::net {

class NetPlay {
 public:
  // `g` is the game this computer shows; the session stays the caller's.
  // `order` is the host's game order; null on a joiner.
  NetPlay(Game& g, Session& session, GameOrder* order);
  ~NetPlay();
  NetPlay(const NetPlay&) = delete;
  NetPlay& operator=(const NetPlay&) = delete;

  // Handles every event the session queued: a joiner's requests go to the
  // host's order, the host's order's commands to the joiner's game, roster
  // changes to the players' names and ships in the lobby. Returns the events
  // the screens react to (all but Request and Command): Joined,
  // RosterChanged, Begun, PeerLeft, HostLeft, Refused.
  std::vector<SessionEvent> Pump();

  // A command of this computer's player, into the one order.
  void Submit(const Command& c);
  // The seat this computer plays (0 until joined).
  int LocalSlot() const { return session_.LocalSlot(); }

  // The lobby's ship arrows (step -1 or +1): the host gives the next free one.
  void ChangeToken(int step);
  // Start may be pressed: every seat is taken and this one has not yet.
  bool StartAvailable() const;
  // The lobby's Start: the game's network flags (NetworkGame, NoGameRunning,
  // Human) and the session's Start. The screen switches itself.
  void Start();
  // Whether every seat's start is in the game (the board's start gate).
  bool EveryoneStarted() const;

  // A chat line typed into the box: "CHT " + name + ": " + text, cut to the
  // longest line a chat carries.
  void SendChat(std::string_view typed);

  // A joiner: called after each command of the host's order is applied,
  // with its sender (the view shows it; the headless peer counts turns). On
  // the host the order's own `applied` tells.
  void SetAfterCommand(std::function<void(int by, const Command&)> after) {
    after_ = std::move(after);
  }

  // The host of a saved game: how its game reaches the joiners when it goes
  // on (before the order says who plays which seat).
  void SetSendState(std::function<void()> send) { sendState_ = std::move(send); }

  // Set by Pump() when the host left or the join was refused.
  bool Over() const { return over_; }
  // Whether Start() was pressed here.
  bool Started() const { return started_; }
  // A joiner's commands sent and not yet back in the order.
  int Outstanding() const { return static_cast<int>(sent_.size()); }
  // No further command is applied (a game that ended here).
  void Freeze() { frozen_ = true; }

 private:
  void OnRoster(const SessionEvent& e);
  void OnRequest(const SessionEvent& e);
  void OnCommand(const SessionEvent& e);
  void SetSeatsUp(const Roster& r);
  void GoOn(const Roster& r);

  Game& g_;
  Session& session_;
  GameOrder* order_;
  std::function<void(int by, const Command&)> after_;
  std::function<void()> sendState_;
  bool frozen_ = false;
  bool over_ = false;
  bool started_ = false;
  bool begun_ = false;
  std::deque<std::string> sent_;  // a joiner's requests, not yet answered
};

}  // namespace kelvaro::net

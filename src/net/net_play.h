// One instance's side of a network game: feeds the session's commands to the
// receiver in the host's order, keeps the lobby's names, tokens and slots in
// step with the roster, and makes the sends the lobby asks for. The screens
// and the headless peer both drive it; everything runs on the main thread.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/session.h"

namespace kelvaro {
struct Game;
}

namespace kelvaro::net {

class NetPlay {
 public:
  // `g` is the game this instance shows; the session stays the caller's.
  NetPlay(Game& g, Session& session);

  // Handles every event the session queued: commands go to the receiver
  // (in the host's order), roster changes to the players' names, tokens and
  // LocalSlot. Returns the events the screens react to (all but Command):
  // Joined, RosterChanged, PeerLeft, HostLeft, Refused.
  std::vector<SessionEvent> Pump();

  // SendCommand: into the one order (a click's command, a chat line).
  void Send(std::string_view text);

  // The lobby's token arrows (step -1 or +1): the token wraps 1..6.
  void ChangeToken(int step);
  // Start may be clicked: the roster is full and the local token chosen.
  bool StartAvailable() const;
  // The lobby's Start: the sends of a player starting and the game's network
  // flags (NetworkGame, NoGameRunning, Human). The screen switches itself.
  void Start(std::string_view playerName);
  // Whether every player has pressed Start (the board's start gate).
  bool EveryoneStarted() const;

  // A chat line typed into the box: "CHT " + name + ": " + text, cut to the
  // longest line a chat carries.
  void SendChat(std::string_view typed);

  // The commands applied so far, as "S TEXT" lines `kelvaro-sim replay` reads.
  const std::vector<std::string>& CommandLog() const { return log_; }

  // Set by Pump() when the host left or the join was refused.
  bool Over() const { return over_; }
  // Whether Start() was pressed here.
  bool Started() const { return started_; }
  // Commands sent from here and not yet back in the order.
  int Outstanding() const { return static_cast<int>(sent_.size()); }
  // Commands applied so far.
  int Applied() const { return applied_; }

  // Run before a game command is applied: finishes a walk under way, so every
  // instance meets the command in the same state. SettleWalk by default.
  void SetSettle(std::function<void(Game&)> settle) { settle_ = std::move(settle); }
  // Called after each command is applied (the headless peer counts turns).
  void SetAfterCommand(std::function<void(const SessionEvent&)> after) {
    after_ = std::move(after);
  }
  // No further command is applied or logged (a game that ended here).
  void Freeze() { frozen_ = true; }

 private:
  void OnRoster(const SessionEvent& e);
  void Announce();

  Game& g_;
  Session& session_;
  std::function<void(Game&)> settle_;
  std::function<void(const SessionEvent&)> after_;
  bool frozen_ = false;
  std::vector<std::string> log_;
  bool over_ = false;
  bool started_ = false;
  std::deque<std::string> sent_;  // sent from here, not yet back
  int applied_ = 0;
};

// Frame ticks until no token walks, then one more (the board tick that offers
// the next actions).
void SettleWalk(Game& g);

// The longest chat line sent or shown.
inline constexpr std::size_t kMaxChatLine = 200;

}  // namespace kelvaro::net

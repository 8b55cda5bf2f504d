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

#include "core/commands.h"
#include "core/random.h"
#include "net/session.h"

namespace kelvaro {
struct Game;
}

namespace kelvaro::net {

class NetPlay {
 public:
  // `g` is the game this instance shows; the session stays the caller's.
  // `seed` starts the dice and cards this computer draws for its player.
  NetPlay(Game& g, Session& session, std::uint64_t seed = 1);

  // Handles every event the session queued: commands are applied to the game
  // (core/commands.h's Perform, in the host's order), roster changes go to
  // the players' names and ships. Returns the events the screens react to
  // (all but Command): Joined, RosterChanged, PeerLeft, HostLeft, Refused.
  std::vector<SessionEvent> Pump();

  // A command of this computer's player, into the one order.
  void Submit(const Command& c);
  // A text into the one order as it stands (the lobby's own announcements).
  void Send(std::string_view text);
  // The seat this computer plays (0 until joined).
  int LocalSlot() const { return localSlot_; }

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

  // Called after each command is applied, with its sender (the view shows
  // it; the headless peer counts turns).
  void SetAfterCommand(std::function<void(int by, const Command&)> after) {
    after_ = std::move(after);
  }
  // No further command is applied or logged (a game that ended here).
  void Freeze() { frozen_ = true; }

 private:
  void OnRoster(const SessionEvent& e);
  void Announce();

  // The player on turn's computer draws the card its landing asked for.
  void DealDueCard();

  Game& g_;
  Session& session_;
  int localSlot_ = 0;
  Rng random_;
  std::function<void(int by, const Command&)> after_;
  bool frozen_ = false;
  std::vector<std::string> log_;
  bool over_ = false;
  bool started_ = false;
  std::deque<std::string> sent_;  // sent from here, not yet back
  int applied_ = 0;
};

}  // namespace kelvaro::net

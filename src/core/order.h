// The order of a game's commands, kept on one computer: a local game's own
// program, or a network game's host. Every command a player asks for comes
// here (GameOrder::Request): it must be one a player may ask for, it is
// filled in (the dice are drawn here), checked with the same checks every
// computer makes, and applied. Then the order gives what follows from it
// itself: the card a landing asked for, and the computer players' commands.
// Every applied command goes to `applied`, in order: the command log, this
// computer's view and, on a host, the network, which applies the same
// commands on every other computer (core/commands.h's Perform).
//
//   click / key / joiner's request
//     -> GameOrder::Request(by, command)      ask: may a player give it?
//        -> fill (dice), Perform(g, by, c)    the one check, then the change
//        -> applied(by, c)                    log, view, other computers
//        -> the due card, the computer's next commands (the same way)
#pragma once

#include <cstdint>
#include <functional>

#include "core/commands.h"
#include "core/computer.h"
#include "core/pacing.h"
#include "core/random.h"

namespace kelvaro {

struct Game;

class GameOrder {
 public:
  // `pace` runs the computer players' pauses (core/pacing.h); `seed` starts
  // the dice and the cards.
  GameOrder(Game& g, Pacing& pace, std::uint64_t seed);

  // A player's command. Only commands a player may ask for are taken; a dice
  // roll is drawn here (a roll that already carries its dice keeps them: a
  // log replayed). Returns what became of it; Performed means applied.
  Receipt Request(int by, Command c);
  // A command the order gives itself: the game's setting up, a leaver, a
  // seat's new player. Applied with the same check as any other.
  Receipt Give(int by, const Command& c);
  // One of the computer's pauses is over: its command is applied.
  void PauseOver(Pause pause);
  // The computer looks at the game as it is now (a game started or loaded).
  void ComputerLooks();
  // A new or loaded game: the computer's plans are forgotten.
  void Forget();

  // Every command applied, in order: this computer's log and view.
  std::function<void(int by, const Command&)> applied;
  // On a network game's host, every command applied goes on to the other
  // computers, which apply it in the same order.
  std::function<void(int by, const Command&)> passOn;

  const ComputerPlayer& computer() const { return computer_; }
  Rng& random() { return random_; }
  Game& game() { return g_; }

 private:
  // Draws a roll's dice when it has none yet, then applies.
  Receipt Apply(int by, Command c);
  // What the order gives after `last`: a due card, the computer's moves.
  void FollowUp(const Command* last);

  Game& g_;
  Pacing& pace_;
  Rng random_;
  ComputerPlayer computer_;
  int depth_ = 0;
};

}  // namespace kelvaro

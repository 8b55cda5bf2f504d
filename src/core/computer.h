// The computer player. It plays the seats the computer holds by giving
// commands like any player: one decision at a time, each after one of its
// pauses (core/pacing.h) so that the people at the table can follow. It runs where the
// game's order is kept (core/order.h: a local game's own order, a network
// game's host); every other computer only applies the commands it gave.
#pragma once

#include <array>
#include <optional>

#include "core/commands.h"
#include "core/pacing.h"

namespace kelvaro {

struct Game;

inline constexpr int kComputerReserve = 200;  // money the computer keeps in hand

// What the computer does when its Move pause is over.
enum ComputerActionCode : int {
  caNone = 0,
  caRoll = 1,
  caCardOK = 2,
  caNext = 3,
  caUseCard = 4,
  caPay = 5,
  caWait = 6,
  caBuy = 7,
  caTrade = 8,
  caFinish = 9,
};

// The computer's own steps as every computer applies them.
// "CBK ": the computer on turn owes money and has nothing left to sell or
// mortgage: its squares go back to the bank and it is out.
bool CanComputerGiveUp(const Game& g);
void ComputerGivesUp(Game& g);
// "CBH ss": the computer opens the build screen on square ss of a street
// group it builds on or sells from.
bool CanComputerOpenBuild(const Game& g, int square);
// "CBL n": the selected square gets n houses (a sale refunds half), then the
// next square of its group is selected, or the board comes back after the
// last one.
bool CanComputerBuildStep(const Game& g);
void ComputerBuildStep(Game& g, int houses);
// "CPA ": the computer partner answers a player's offer (core/trade.h).
bool CanComputerAnswer(const Game& g);

bool HasMortgageable(const Game& g);
bool HasRedeemable(const Game& g);

// What the computer has in mind; its own, kept beside the game where it
// decides, never part of the game every computer shares.
struct ComputerPlan {
  int Action = caNone;  // what it does when its Move pause is over
  int BuildTarget = -1;
  int BuildGroup = 0;
  std::uint8_t Mortgaging = 0;  // its trade with the bank mortgages (1) or pays off (0)
  // Its offer to the bank, given a step at a time once the trade screen is
  // open: the mode (step 0), then the lands.
  std::array<std::int8_t, 10> OfferLands{};
  int OfferSteps = 0;
  int OfferDone = 0;
  // The computer seat answering a player's proposal.
  int Answering = 0;
  // The player whose turn the computer saw last.
  int TurnSeen = 0;
  bool operator==(const ComputerPlan&) const = default;
};

// A command of the computer and the seat it comes from.
struct ComputerMove {
  int by = 0;
  Command command;
};

class ComputerPlayer {
 public:
  // What the computer does now, after `applied` was applied to the game
  // (nullptr: it only looks, e.g. at the start of a game): a command to
  // apply at once, or nothing while it waits for a pause or has no turn.
  // The order applies the move and asks again.
  std::optional<ComputerMove> Next(const Game& g, Pacing& pace, const Command* applied);
  // One of the computer's pauses is over: the command it waited for, if any.
  std::optional<ComputerMove> Fired(const Game& g, Pacing& pace, Pause pause);
  // A game starts or is loaded: nothing planned goes on.
  void Forget(Pacing& pace);

  const ComputerPlan& plan() const { return plan_; }

 private:
  std::optional<ComputerMove> Step(const Game& g, Pacing& pace);
  std::optional<ComputerMove> Offer(const Game& g, Pacing& pace);
  void Act(Pacing& pace, int code);

  ComputerPlan plan_;
};

}  // namespace kelvaro

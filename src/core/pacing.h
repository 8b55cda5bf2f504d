// The computer player's pauses, so that the people at the table can follow
// its moves: it starts one and acts when it is over. Whoever owns the clock
// runs them (the window from real time, the simulator from a virtual clock)
// and tells the order when one is over (GameOrder::PauseOver); the rules
// never wait or read a clock.
#pragma once

#include <cstdint>

namespace kelvaro {

enum class Pause : std::uint8_t {
  Move,      // before the computer's next move on the board (ComputerPlan::Action)
  Build,     // before each square of its building or selling
  Mortgage,  // before its trade with the bank is settled
  Propose,   // before a computer partner answers a player's offer
};
inline constexpr Pause kPauses[] = {Pause::Move, Pause::Build, Pause::Mortgage, Pause::Propose};

class Pacing {
 public:
  virtual ~Pacing() = default;
  // Starting a running pause, or stopping a stopped one, changes nothing.
  virtual void Start(Pause p) = 0;
  virtual void Stop(Pause p) = 0;
  virtual bool Running(Pause p) const = 0;
};

}  // namespace kelvaro

// The computer players' pauses (core/pacing.h) run as four of the timers.
#pragma once

#include <optional>

#include "clock/timers.h"
#include "core/pacing.h"

namespace kelvaro {

constexpr TimerId TimerOf(Pause p) {
  switch (p) {
    case Pause::Move:
      return TimerComputer;
    case Pause::Build:
      return BuildTimer;
    case Pause::Mortgage:
      return MortgageTimer;
    case Pause::Propose:
      return ProposeTimer;
  }
  return TimerComputer;
}

// The pause a timer runs, if it runs one.
constexpr std::optional<Pause> PauseOf(TimerId id) {
  for (Pause p : kPauses) {
    if (TimerOf(p) == id) return p;
  }
  return std::nullopt;
}

class TimerPacing final : public Pacing {
 public:
  explicit TimerPacing(TimerSet& timers) : timers_(timers) {}
  void Start(Pause p) override { timers_.Start(TimerOf(p)); }
  void Stop(Pause p) override { timers_.Stop(TimerOf(p)); }
  bool Running(Pause p) const override { return timers_.Enabled(TimerOf(p)); }

 private:
  TimerSet& timers_;
};

}  // namespace kelvaro

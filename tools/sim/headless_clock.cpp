#include "sim/headless_clock.h"

namespace kelvaro::sim {

TimerSet HeadlessTimers() {
  TimerSet timers;
  for (int i = 0; i < kTimerCount; ++i) timers.Stop(static_cast<TimerId>(i));
  return timers;
}

bool StepClock(GameOrder& order, TimerSet& timers) {
  const auto due = timers.NextDue();
  if (!due) return false;
  timers.AdvanceTo(*due, [&](TimerId id) { order.ComputerTimer(id); });
  return true;
}

void RunClockTo(GameOrder& order, TimerSet& timers, TimerSet::Millis to) {
  timers.AdvanceTo(to, [&](TimerId id) { order.ComputerTimer(id); });
}

}  // namespace kelvaro::sim

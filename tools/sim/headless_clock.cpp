/*
 * Moves a TimerSet's time without a window: StepClock advances to the next due time, RunClockTo to
 * a given one, and both send the timers that fire to PauseOver, which passes pauses to the order
 * and ignores other timers.
 */
#include "sim/headless_clock.h"

#include "clock/timer_pacing.h"

namespace kelvaro::sim {
namespace {

// Only the computer's pauses run without a window.
void PauseOver(GameOrder& order, TimerId id) {
  if (const auto pause = PauseOf(id)) order.PauseOver(*pause);
}

}  // namespace

TimerSet HeadlessTimers() {
  TimerSet timers;
  for (int i = 0; i < kTimerCount; ++i) timers.Stop(static_cast<TimerId>(i));
  return timers;
}

bool StepClock(GameOrder& order, TimerSet& timers) {
  const auto due = timers.NextDue();
  // Without a due time there is no moment to advance to, so the clock stays put.
  if (!due) return false;
  timers.AdvanceTo(*due, [&](TimerId id) { PauseOver(order, id); });
  return true;
}

void RunClockTo(GameOrder& order, TimerSet& timers, TimerSet::Millis to) {
  timers.AdvanceTo(to, [&](TimerId id) { PauseOver(order, id); });
}

}  // namespace kelvaro::sim

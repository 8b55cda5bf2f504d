#include "sim/headless_clock.h"

#include "core/frame.h"
#include "core/game_clock.h"

namespace kelvaro::sim {
namespace {

// Fires one timer; returns false for an idle frame with no other timer left.
bool Fire(Game& g, TimerId id) {
  if (id != DXTimer) {
    FireGameTimer(g, id);
    return true;
  }
  const Game before = g;
  FrameTick(g);
  if (!(g == before)) return true;
  const auto other = g.Timers.NextDueExcept(DXTimer);
  if (!other) return false;
  g.Timers.SkipPast(DXTimer, *other);
  return true;
}

}  // namespace

bool StepClock(Game& g) {
  const auto due = g.Timers.NextDue();
  if (!due) return false;
  bool alive = true;
  g.Timers.AdvanceTo(*due, [&](TimerId id) { alive = Fire(g, id) && alive; });
  return alive;
}

void RunClockTo(Game& g, TimerSet::Millis to) {
  while (true) {
    const auto due = g.Timers.NextDue();
    if (!due || *due > to) break;
    if (!StepClock(g)) break;
  }
  g.Timers.AdvanceTo(to, [&](TimerId id) { Fire(g, id); });
}

}  // namespace kelvaro::sim

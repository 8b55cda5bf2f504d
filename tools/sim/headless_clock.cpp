#include "sim/headless_clock.h"

#include "core/frame.h"
#include "core/game_clock.h"

namespace kelvaro::sim {
namespace {

// Whether the last firing was a timer's rule or a walking step, after which
// the next frame tick nearly always has work to do. Any value is safe: a
// frame taken for busy is only not skipped, and the next one is looked at.
thread_local bool justMoved = false;

// Fires one timer; returns false for an idle frame with no other timer left.
bool Fire(Game& g, TimerId id) {
  if (id != DXTimer) {
    FireGameTimer(g, id);
    justMoved = true;
    return true;
  }
  // A walking token moves a square every frame: no need to look.
  if (g.TokenMoving == 1 || justMoved) {
    justMoved = g.TokenMoving == 1;
    FrameTick(g);
    return true;
  }
  // The copy is kept from call to call, so its texts need no new memory.
  thread_local Game before;
  before = g;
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

#include "sim/headless_clock.h"

#include <stdexcept>

#include "core/frame.h"
#include "core/game_clock.h"

namespace kelvaro::sim {
namespace {

// Whether the last firing was a timer's rule or a walking step, after which
// the next frame tick nearly always has work to do. Any value is safe: a
// frame taken for busy is only not skipped, and the next one is looked at.
thread_local bool justMoved = false;
thread_local bool checkIdleFrames = false;

// While the computer's chosen action waits for its timer on the board and no
// token walks, a frame tick can only touch the timers it stops, the offer
// flags it sets and the player's bankrupt flag: the computer's step returns at
// once (its timer runs) and nothing starts a walk. Comparing those is then as
// good as comparing the whole game.
bool WaitingForComputer(const Game& g) {
  return g.ScreenState == ssBoard && g.TokenMoving == 0 && g.ComputerAction != 0 &&
         g.Timers.Enabled(TimerComputer);
}

struct WaitingFrameParts {
  TimerSet timers;
  TGameActions actions;
  int current = 0;
  std::uint8_t bankrupt = 0;

  explicit WaitingFrameParts(const Game& g)
      : timers(g.Timers),
        actions(g.Actions),
        current(g.CurrentPlayer),
        bankrupt(g.Current().Bankrupt) {}
  bool Same(const Game& g) const {
    return g.CurrentPlayer == current && g.Current().Bankrupt == bankrupt && g.Actions == actions &&
           g.Timers == timers;
  }
};

// Runs a frame tick; true when it changed nothing.
bool IdleFrame(Game& g) {
  if (WaitingForComputer(g) && !checkIdleFrames) {
    const WaitingFrameParts parts(g);
    FrameTick(g);
    return parts.Same(g);
  }
  // The copy is kept from call to call, so its texts need no new memory.
  thread_local Game before;
  before = g;
  const bool waiting = WaitingForComputer(g);
  const WaitingFrameParts parts(g);
  FrameTick(g);
  const bool idle = g == before;
  if (checkIdleFrames && waiting && parts.Same(g) != idle) {
    throw std::logic_error("a frame tick while the computer waits changed more than it may");
  }
  return idle;
}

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
  if (!IdleFrame(g)) return true;
  const auto other = g.Timers.NextDueExcept(DXTimer);
  if (!other) return false;
  g.Timers.SkipPast(DXTimer, *other);
  return true;
}

}  // namespace

void CheckIdleFrames(bool on) {
  checkIdleFrames = on;
}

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

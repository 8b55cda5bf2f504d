#include "sim/headless_clock.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "core/frame.h"
#include "core/game_clock.h"
#include "core/turn.h"

namespace kelvaro::sim {
namespace {

// Whether the last firing was a timer's rule or a walking step, after which
// the next frame tick nearly always has work to do. Any value is safe: a
// frame taken for busy is only not skipped, and the next one is looked at.
thread_local bool justMoved = false;
thread_local bool checkShortcuts = false;

// While the computer's chosen action waits for its timer on the board and no
// token walks, a frame tick can only stop timers, set the offer flags and the
// player's bankrupt flag: the computer's step returns at once (its timer runs)
// and nothing starts a walk. Comparing those is then as good as comparing the
// whole game (a stopped timer keeps its interval and due time, so the set of
// running timers tells all).
bool WaitingForComputer(const Game& g) {
  return g.ScreenState == ssBoard && g.TokenMoving == 0 && g.ComputerAction != 0 &&
         g.Timers.Enabled(TimerComputer);
}

struct WaitingFrameParts {
  std::uint32_t running = 0;
  TGameActions actions;
  int current = 0;
  std::uint8_t bankrupt = 0;

  explicit WaitingFrameParts(const Game& g)
      : running(g.Timers.Running()),
        actions(g.Actions),
        current(g.CurrentPlayer),
        bankrupt(g.Current().Bankrupt) {}
  bool Same(const Game& g) const {
    // The flags compare as one block (they are plain bytes).
    static_assert(std::has_unique_object_representations_v<TGameActions>);
    return g.Timers.Running() == running && g.CurrentPlayer == current &&
           g.Current().Bankrupt == bankrupt &&
           std::memcmp(&g.Actions, &actions, sizeof actions) == 0;
  }
};

// While a token walks on the board and the frame timer is the only one
// running, a frame tick is one step of the walk and nothing else: the board
// tick only stops timers (none of which runs) before it leaves the walk to
// the step.
bool PlainWalk(const Game& g) {
  return g.TokenMoving == 1 && g.ScreenState == ssBoard && g.Timers.Running() == 1u << DXTimer;
}

// A frame tick as it is; checking, a plain walk's tick is also compared with
// the step alone.
[[gnu::noinline]] void WholeFrame(Game& g) {
  if (checkShortcuts && PlainWalk(g)) {
    thread_local Game stepped;
    stepped = g;
    StepToken(stepped);
    FrameTick(g);
    if (!(g == stepped))
      throw std::logic_error("a frame tick of a plain walk did more than a step");
    return;
  }
  FrameTick(g);
}

// Runs a frame tick; true when it changed nothing. Kept out of line: the
// walking steps, far more of them, need none of its room.
[[gnu::noinline]] bool IdleFrame(Game& g) {
  if (WaitingForComputer(g) && !checkShortcuts) {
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
  if (checkShortcuts && waiting && parts.Same(g) != idle) {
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
    if (PlainWalk(g) && !checkShortcuts) {
      StepToken(g);
    } else {
      WholeFrame(g);
    }
    return true;
  }
  if (!IdleFrame(g)) return true;
  const auto other = g.Timers.NextDueExcept(DXTimer);
  if (!other) return false;
  g.Timers.SkipPast(DXTimer, *other);
  return true;
}

}  // namespace

void CheckClockShortcuts(bool on) {
  checkShortcuts = on;
}

bool StepClock(Game& g) {
  const auto due = g.Timers.NextDue();
  if (!due) return false;
  bool alive = true;
  g.Timers.AdvanceTo(*due, [&](TimerId id) { alive = Fire(g, id) && alive; });
  return alive;
}

bool StepClockThroughWalk(Game& g, TimerSet::Millis until) {
  if (!StepClock(g)) return false;
  if (checkShortcuts) return true;
  const int player = g.CurrentPlayer;
  while (PlainWalk(g) && g.Winner == 0 && g.CurrentPlayer == player) {
    // Only the frame timer runs, so it is the next to fire.
    const TimerSet::Millis due = *g.Timers.NextDue();
    if (due > until) break;
    g.Timers.AdvanceTo(due, [&](TimerId) {
      justMoved = true;
      StepToken(g);
    });
  }
  return true;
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

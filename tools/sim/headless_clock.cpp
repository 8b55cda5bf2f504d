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
  return g.TurnScreen == ssBoard && g.TokenMoving == 0 && g.ComputerAction != 0 &&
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
  return g.TokenMoving == 1 && g.TurnScreen == ssBoard && g.Timers.Running() == 1u << DXTimer;
}

// What the board tick's own part (before the computer's step) reads: the
// timers it stops, the offer flags and the bankrupt flag it sets follow from
// these alone, and it writes none of them.
struct BoardTickInputs {
  std::uint8_t screen = 0;
  std::uint8_t tokenMoving = 0;
  std::int32_t current = 0;
  std::int32_t buildTarget = 0;
  std::int32_t position = 0;
  std::int32_t money = 0;
  std::uint8_t inHospital = 0;
  std::uint8_t human = 0;
  std::uint8_t sold = 0;
  std::int32_t price = 0;
  bool nextVisible = false;

  explicit BoardTickInputs(const Game& g)
      : screen(g.TurnScreen),
        tokenMoving(g.TokenMoving),
        current(g.CurrentPlayer),
        buildTarget(g.BuildTarget),
        position(g.Current().Position),
        money(g.Current().Money),
        inHospital(g.Current().InHospital),
        human(g.Current().Human),
        nextVisible(g.Actions[actNext].Visible) {
    if (position >= 0 && position < kSquareCount) {
      sold = g.Square(position).Sold;
      price = g.Square(position).Price;
    }
  }
  bool operator==(const BoardTickInputs&) const = default;
};

// Whether the frame after this one will change nothing, known without running
// it. The frame just run began on the board with no token walking, so the
// board tick's own part ran, and the computer decided in it. If the computer
// now waits for its timer, a computer is on turn and its decision changed
// nothing that part reads, the next frame's part sets everything as this one
// did, and the computer's step returns at once (its timer runs): the next
// frame is idle. The decision itself (the pending action, its timer) is
// nothing that part resets while the action is pending.
bool NextFrameIdle(const Game& g, const BoardTickInputs& before) {
  return before.screen == ssBoard && before.tokenMoving == 0 && WaitingForComputer(g) &&
         g.Current().Human == 0 && BoardTickInputs(g) == before;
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

// Checking: the frame the clock would have skipped as idle without a look.
thread_local bool expectIdle = false;

// After a frame that makes the next one idle (NextFrameIdle): skips that
// frame and the idle ones after it up to the next other timer, as looking at
// it would have, when it falls before that timer and at or before `until`.
void SkipIdleFrames(Game& g, TimerSet::Millis until) {
  const auto next = g.Timers.NextDue();
  const auto other = g.Timers.NextDueExcept(DXTimer);
  // With no other timer before it, the next firing is the idle frame's.
  if (!next || !other || *other < *next || *next > until) return;
  if (checkShortcuts) {
    expectIdle = true;
    return;
  }
  g.Timers.SkipPast(DXTimer, *other);
}

// Fires one timer; returns false for an idle frame with no other timer left.
// `until` (0: none) allows skipping a frame known to be idle without a look,
// if it falls at or before it.
[[gnu::always_inline]] inline bool Fire(Game& g, TimerId id, TimerSet::Millis until) {
  const bool expected = expectIdle;
  expectIdle = false;
  if (id != DXTimer) {
    FireGameTimer(g, id);
    justMoved = true;
    return true;
  }
  // A walking token moves a square every frame: no need to look.
  if (g.TokenMoving == 1) {
    justMoved = true;
    if (PlainWalk(g) && !checkShortcuts) {
      StepToken(g);
    } else {
      WholeFrame(g);
    }
    return true;
  }
  if (justMoved) {
    justMoved = false;
    const BoardTickInputs before(g);
    WholeFrame(g);
    if (until != 0 && NextFrameIdle(g, before)) SkipIdleFrames(g, until);
    return true;
  }
  const bool idle = IdleFrame(g);
  if (expected && !idle) throw std::logic_error("a frame skipped without a look changed the game");
  if (!idle) return true;
  const auto other = g.Timers.NextDueExcept(DXTimer);
  if (!other) return false;
  g.Timers.SkipPast(DXTimer, *other);
  return true;
}

[[gnu::always_inline]] inline bool Step(Game& g, TimerSet::Millis until) {
  const auto due = g.Timers.NextDue();
  if (!due) return false;
  bool alive = true;
  g.Timers.AdvanceTo(*due, [&](TimerId id) { alive = Fire(g, id, until) && alive; });
  return alive;
}

}  // namespace

void CheckClockShortcuts(bool on) {
  checkShortcuts = on;
}

bool ClockShortcutsChecked() {
  return checkShortcuts;
}

bool StepClock(Game& g) {
  return Step(g, 0);
}

namespace {

[[gnu::always_inline]] inline bool ThroughWalk(Game& g, TimerSet::Millis until) {
  if (!Step(g, until)) return false;
  if (checkShortcuts) return true;
  const int player = g.CurrentPlayer;
  while (PlainWalk(g) && g.Winner == 0 && g.CurrentPlayer == player) {
    // Only the frame timer runs, so it is the next to fire.
    const TimerSet::Millis due = *g.Timers.NextDue();
    if (due > until) break;
    // The steps before the last, as many as are due by `until`, in one go:
    // the headless shell draws nothing between them.
    if (g.shell == &NullShell()) {
      const int left = PlainStepsLeft(g);
      if (left > 1) {
        const TimerSet::Millis fit = (until - due) / kStepInterval + 1;
        const int n =
            fit < static_cast<TimerSet::Millis>(left - 1) ? static_cast<int>(fit) : left - 1;
        g.Timers.PassSole(DXTimer, static_cast<TimerSet::Millis>(n), kStepInterval);
        StepTokenPlain(g, n);
        justMoved = true;
        continue;
      }
    }
    const TimerSet::Millis to = g.Timers.FireSole(DXTimer, [&](TimerId) {
      justMoved = true;
      StepToken(g);
    });
    bool alive = true;
    g.Timers.AdvanceTo(to, [&](TimerId id) { alive = Fire(g, id, until) && alive; });
    if (!alive) return false;
  }
  return true;
}

}  // namespace

bool StepClockThroughWalk(Game& g, TimerSet::Millis until) {
  return ThroughWalk(g, until);
}

bool StepClockThroughTurn(Game& g, TimerSet::Millis until) {
  const int player = g.CurrentPlayer;
  while (true) {
    if (!ThroughWalk(g, until)) return false;
    if (g.CurrentPlayer != player || g.Winner != 0) return true;
    const auto due = g.Timers.NextDue();
    if (!due || *due > until) return true;
  }
}

void RunClockTo(Game& g, TimerSet::Millis to) {
  while (true) {
    const auto due = g.Timers.NextDue();
    if (!due || *due > to) break;
    if (!StepClock(g)) break;
  }
  g.Timers.AdvanceTo(to, [&](TimerId id) { Fire(g, id, 0); });
}

}  // namespace kelvaro::sim

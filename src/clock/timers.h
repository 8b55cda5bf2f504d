// The main window's eleven timers, run on a clock that the owner advances: the
// window loop from real time, tests and the simulator from a virtual clock.
//
// Firing order: when an advance passes several due times, timers fire one at a
// time in order of their due time; timers due at the same instant fire in the
// order of TimerId (FrameTimer first, LogoTimer last). A handler that starts,
// stops or re-times a timer takes effect before the next firing is chosen.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace kelvaro {

enum TimerId : int {
  FrameTimer,
  TimerDice,
  TimerComputer,
  TimerTradeAnim,
  BuildTimer,
  MortgageTimer,
  ProposeTimer,
  TimerChangeSkin,
  TimerConnect,
  ChatTimer,
  LogoTimer,
  kTimerCount
};

// All timers but LogoTimer pause while the program is in the background.
inline constexpr int kPauseSetSize = 10;

const char* TimerName(TimerId id);

class TimerSet {
 public:
  using Millis = std::uint64_t;

  TimerSet();  // the table's intervals and start flags, clock at 0

  Millis Now() const { return now_; }
  bool Enabled(TimerId id) const { return timers_[id].enabled; }
  // Bit i set: timer i runs.
  std::uint32_t Running() const { return running_; }
  std::uint32_t Interval(TimerId id) const { return timers_[id].interval; }
  // When the timer fires next, if it runs.
  Millis Due(TimerId id) const { return timers_[id].due; }

  // Switching a timer on starts its countdown; switching on a running timer,
  // or off a stopped one, changes nothing.
  void SetEnabled(TimerId id, bool on) {
    if (timers_[id].enabled != on) Switch(id, on);
  }
  void Start(TimerId id) { SetEnabled(id, true); }
  void Stop(TimerId id) { SetEnabled(id, false); }
  // A new interval restarts the countdown of a running timer; the same one
  // changes nothing.
  void SetInterval(TimerId id, std::uint32_t ms) {
    if (timers_[id].interval != ms) Retime(id, ms);
  }

  // Due time of the next firing, if any timer runs.
  std::optional<Millis> NextDue() const {
    if (next_ < 0) return std::nullopt;
    return timers_[next_].due;
  }
  // The same, leaving out one timer.
  std::optional<Millis> NextDueExcept(TimerId id) const;
  // Moves a running timer's next firing on by whole intervals until it lies
  // after `t`: the firings it passes over are dropped. A headless clock uses
  // it for frames known to change nothing.
  void SkipPast(TimerId id, Millis t);

  // Fires every firing due up to and including `to`, then sets the clock to
  // `to`. With `coalesce` a timer that has fallen behind by several intervals
  // fires once, as window timers do after a stall; without it every interval
  // fires (the simulator's exact time).
  template <typename Fire>
  void AdvanceTo(Millis to, Fire&& fire, bool coalesce = false) {
    while (next_ >= 0 && timers_[next_].due <= to) {
      const int id = next_;
      Timer& t = timers_[id];
      if (t.due > now_) now_ = t.due;
      t.due += t.interval == 0 ? 1 : t.interval;
      if (coalesce && t.due <= to) t.due = to + (t.interval == 0 ? 1 : t.interval);
      FindNext();
      fire(static_cast<TimerId>(id));
    }
    if (to > now_) now_ = to;
  }

  // The first firing of AdvanceTo(the next due time), for a clock that knows
  // `id` is the only timer running: no look for the next one is needed.
  // Returns that due time; AdvanceTo(it) then fires whatever the firing made
  // due by then, as AdvanceTo would have.
  template <typename Fire>
  Millis FireSole(TimerId id, Fire&& fire) {
    Timer& t = timers_[id];
    const Millis to = t.due;
    if (to > now_) now_ = to;
    t.due += t.interval == 0 ? 1 : t.interval;
    fire(id);
    return to;
  }

  // `n` (>= 1) firings of FireSole at once, for firings whose handler only
  // sets the timer's interval to `interval` (> 0): the first firing keeps its
  // due time, the others follow at the new interval. Returns the last's time.
  Millis PassSole(TimerId id, Millis n, std::uint32_t interval) {
    Timer& t = timers_[id];
    t.interval = interval;
    const Millis last = t.due + (n - 1) * interval;
    if (last > now_) now_ = last;
    t.due = last + interval;
    return last;
  }

  // Remember the Enabled flag of each timer of the pause set (start-up).
  void RememberPauseSet();
  // The program went to the background: remember and stop the pause set.
  void Deactivate();
  // Back in front: give the pause set its remembered flags back.
  void Activate();
  bool Paused() const { return paused_; }

  bool operator==(const TimerSet&) const = default;

 private:
  struct Timer {
    std::uint32_t interval = 0;
    bool enabled = false;
    Millis due = 0;
    bool operator==(const Timer&) const = default;
  };
  // The running timer due first (the lowest id among equals), -1 when none
  // runs; kept up to date by every change, so the clock never has to look
  // through all eleven to know when it is needed next. Only the running
  // timers are looked at.
  void FindNext() {
    int next = -1;
    Millis best = 0;
    for (unsigned m = running_; m != 0; m &= m - 1) {
      const int i = std::countr_zero(m);
      if (next < 0 || timers_[i].due < best) {
        next = i;
        best = timers_[i].due;
      }
    }
    next_ = next;
  }
  // A running timer `id` got a new due time while the others kept theirs:
  // only the next one and `id` can come first now.
  void Moved(int id) {
    if (next_ == id) {
      FindNext();
    } else if (next_ < 0) {
      next_ = id;
    } else {
      const Millis due = timers_[id].due;
      const Millis best = timers_[next_].due;
      if (due < best || (due == best && id < next_)) next_ = id;
    }
  }
  void Switch(TimerId id, bool on);
  void Retime(TimerId id, std::uint32_t ms);

  std::array<Timer, kTimerCount> timers_{};
  std::uint32_t running_ = 0;  // bit i: timer i is enabled
  int next_ = -1;
  std::array<bool, kPauseSetSize> remembered_{};
  bool paused_ = false;  // a second deactivation must not forget the first
  Millis now_ = 0;
};

}  // namespace kelvaro

/*
 * Holds the timers' start values and the changes too long for the header. A timer's flag, its bit
 * in running_ and the cached next_ must agree after each change, so these methods update all three
 * together, through Moved or FindNext. Times are absolute values of the set's own clock, which
 * nothing here advances.
 */
#include "clock/timers.h"

#include <cstdint>

namespace kelvaro {
namespace {

struct TimerRow {
  const char* name;
  std::uint32_t interval;
  bool enabled;
};

// Rows are indexed by TimerId, so their order must follow the enum.
constexpr std::array<TimerRow, kTimerCount> kTable{{
    {"FrameTimer", 30, true},
    {"TimerDice", 100, true},
    {"TimerComputer", 2500, false},
    {"TimerTradeAnim", 1, true},
    {"BuildTimer", 2000, false},
    {"MortgageTimer", 2000, false},
    {"ProposeTimer", 2000, false},
    {"TimerChangeSkin", 500, false},
    {"TimerConnect", 300, false},
    {"ChatTimer", 5000, false},
    {"LogoTimer", 6000, false},
}};

}  // namespace

const char* TimerName(TimerId id) {
  return kTable[id].name;
}

TimerSet::TimerSet() {
  for (int i = 0; i < kTimerCount; ++i) {
    timers_[i].interval = kTable[i].interval;
    timers_[i].enabled = kTable[i].enabled;
    timers_[i].due = kTable[i].interval;
    if (kTable[i].enabled) running_ |= 1u << i;
  }
  RememberPauseSet();
  FindNext();
}

void TimerSet::Switch(TimerId id, bool on) {
  Timer& t = timers_[id];
  t.enabled = on;
  if (on) {
    t.due = now_ + t.interval;
    running_ |= 1u << id;
    Moved(id);
  } else {
    // Stopping a timer leaves the other due times alone, so a new search is needed only if this
    // one was next.
    running_ &= ~(1u << id);
    if (next_ == id) FindNext();
  }
}

void TimerSet::Retime(TimerId id, std::uint32_t ms) {
  Timer& t = timers_[id];
  t.interval = ms;
  t.due = now_ + ms;
  // A stopped timer must not become next_; its due time is set afresh when it is switched on.
  if (t.enabled) Moved(id);
}

std::optional<TimerSet::Millis> TimerSet::NextDueExcept(TimerId id) const {
  std::optional<Millis> best;
  // m &= m - 1 clears the lowest set bit, so the loop visits just the running timers.
  for (unsigned m = running_ & ~(1u << id); m != 0; m &= m - 1) {
    const Timer& t = timers_[std::countr_zero(m)];
    if (!best || t.due < *best) best = t.due;
  }
  return best;
}

void TimerSet::SkipPast(TimerId id, Millis t) {
  Timer& timer = timers_[id];
  if (!timer.enabled || timer.due > t) return;
  const Millis step = timer.interval == 0 ? 1 : timer.interval;
  const Millis gap = t - timer.due;
  // A skip spans seconds, not weeks: the 32-bit division is the quick one.
  const Millis passed = gap <= UINT32_MAX
                            ? static_cast<std::uint32_t>(gap) / static_cast<std::uint32_t>(step)
                            : gap / step;
  // The extra step carries the firing past t even when one falls exactly on it: due 100, interval
  // 30 and t 160 give passed = 2 and a new due time of 190.
  timer.due += (passed + 1) * step;
  if (next_ == id) FindNext();
}

void TimerSet::RememberPauseSet() {
  for (int i = 0; i < kPauseSetSize; ++i) remembered_[i] = timers_[i].enabled;
}

void TimerSet::Deactivate() {
  if (paused_) return;
  paused_ = true;
  for (int i = 0; i < kPauseSetSize; ++i) {
    remembered_[i] = timers_[i].enabled;
    SetEnabled(static_cast<TimerId>(i), false);
  }
}

// A restored timer starts a full countdown, since Switch counts from now_; what was left of the
// old one is dropped. A flag changed during the pause gives way to the remembered one.
void TimerSet::Activate() {
  if (!paused_) return;
  paused_ = false;
  for (int i = 0; i < kPauseSetSize; ++i) SetEnabled(static_cast<TimerId>(i), remembered_[i]);
}

}  // namespace kelvaro

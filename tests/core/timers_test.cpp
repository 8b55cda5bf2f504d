#include "clock/timers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace kelvaro {
namespace {

TEST(Timers, StartWithTheTable) {
  TimerSet t;
  const std::vector<std::tuple<TimerId, const char*, unsigned, bool>> table{
      {FrameTimer, "FrameTimer", 30, true},
      {TimerDice, "TimerDice", 100, true},
      {TimerComputer, "TimerComputer", 2500, false},
      {TimerTradeAnim, "TimerTradeAnim", 1, true},
      {BuildTimer, "BuildTimer", 2000, false},
      {MortgageTimer, "MortgageTimer", 2000, false},
      {ProposeTimer, "ProposeTimer", 2000, false},
      {TimerChangeSkin, "TimerChangeSkin", 500, false},
      {TimerConnect, "TimerConnect", 300, false},
      {ChatTimer, "ChatTimer", 5000, false},
      {LogoTimer, "LogoTimer", 6000, false},
  };
  for (auto [id, name, interval, on] : table) {
    EXPECT_STREQ(TimerName(id), name);
    EXPECT_EQ(t.Interval(id), interval) << name;
    EXPECT_EQ(t.Enabled(id), on) << name;
  }
}

TEST(Timers, FireInDueOrderThenTableOrder) {
  TimerSet t;
  t.Stop(TimerTradeAnim);
  t.Start(LogoTimer);
  t.SetInterval(TimerDice, 60);  // due at 60, like the second frame
  std::vector<std::pair<unsigned long, TimerId>> fired;
  t.AdvanceTo(120, [&](TimerId id) { fired.emplace_back(t.Now(), id); });
  const std::vector<std::pair<unsigned long, TimerId>> want{{30, FrameTimer},  {60, FrameTimer},
                                                            {60, TimerDice},   {90, FrameTimer},
                                                            {120, FrameTimer}, {120, TimerDice}};
  EXPECT_EQ(fired, want);
  EXPECT_EQ(t.Now(), 120u);
}

TEST(Timers, HandlersChangeTimersBeforeTheNextFiring) {
  TimerSet t;
  for (int i = 0; i < kTimerCount; ++i) t.Stop(static_cast<TimerId>(i));
  t.Start(FrameTimer);
  std::vector<unsigned long> frames;
  // The frame timer slows to 300 ms at the first tick, as a walking token makes it.
  t.AdvanceTo(1000, [&](TimerId id) {
    if (id != FrameTimer) return;
    frames.push_back(t.Now());
    t.SetInterval(FrameTimer, 300);
  });
  EXPECT_EQ(frames, (std::vector<unsigned long>{30, 330, 630, 930}));
  // The same interval again does not restart the countdown.
  t.SetInterval(FrameTimer, 300);
  EXPECT_EQ(t.NextDue(), 1230u);
  // Coalescing: a stalled loop fires a late timer once.
  frames.clear();
  t.AdvanceTo(
      5000, [&](TimerId) { frames.push_back(t.Now()); }, true);
  EXPECT_EQ(frames, (std::vector<unsigned long>{1230}));
  EXPECT_EQ(t.NextDue(), 5300u);
}

TEST(Timers, PauseSetIsRememberedAndRestored) {
  TimerSet t;
  t.Start(TimerComputer);
  t.Start(LogoTimer);
  t.Stop(TimerTradeAnim);
  t.Deactivate();
  for (int i = 0; i < kPauseSetSize; ++i) EXPECT_FALSE(t.Enabled(static_cast<TimerId>(i)));
  EXPECT_TRUE(t.Enabled(LogoTimer));  // the logo keeps running in the background
  t.Deactivate();                     // a second deactivation forgets nothing
  t.Activate();
  EXPECT_TRUE(t.Enabled(FrameTimer));
  EXPECT_TRUE(t.Enabled(TimerDice));
  EXPECT_TRUE(t.Enabled(TimerComputer));
  EXPECT_FALSE(t.Enabled(TimerTradeAnim));
  EXPECT_FALSE(t.Enabled(BuildTimer));
  // Nothing fires while paused.
  t.Deactivate();
  int fired = 0;
  t.AdvanceTo(t.Now() + 5000, [&](TimerId id) { fired += id == LogoTimer ? 0 : 1; });
  EXPECT_EQ(fired, 0);
}

// A clock that knows one timer runs alone may fire it without the look for
// the next one; the timers end as AdvanceTo leaves them, whatever the firing
// does to them.
TEST(Timers, FireSoleLeavesTheTimersAsAdvanceToDoes) {
  struct Case {
    std::uint32_t interval;
    void (*onFire)(TimerSet&);
  };
  const Case cases[] = {
      {30, [](TimerSet&) {}},
      {300, [](TimerSet&) {}},
      {300, [](TimerSet& t) { t.SetInterval(FrameTimer, 30); }},
      {30, [](TimerSet& t) { t.Stop(FrameTimer); }},
      {30, [](TimerSet& t) { t.Start(TimerComputer); }},
      {30,
       [](TimerSet& t) {
         t.SetInterval(TimerComputer, 0);
         t.Start(TimerComputer);
       }},
  };
  for (const Case& c : cases) {
    TimerSet a;
    for (int i = 0; i < kTimerCount; ++i) a.Stop(static_cast<TimerId>(i));
    a.SetInterval(FrameTimer, c.interval);
    a.Start(FrameTimer);
    TimerSet b = a;
    std::vector<TimerId> firedA;
    std::vector<TimerId> firedB;
    auto fire = [&](TimerSet& t, std::vector<TimerId>& fired, TimerId id) {
      fired.push_back(id);
      if (fired.size() == 1) c.onFire(t);
    };
    a.AdvanceTo(*a.NextDue(), [&](TimerId id) { fire(a, firedA, id); });
    const TimerSet::Millis to = b.FireSole(FrameTimer, [&](TimerId id) { fire(b, firedB, id); });
    b.AdvanceTo(to, [&](TimerId id) { fire(b, firedB, id); });
    EXPECT_EQ(a, b) << c.interval;
    EXPECT_EQ(firedA, firedB) << c.interval;
    EXPECT_EQ(a.Now(), c.interval);
  }
}

// n firings of the lone timer at once leave the clock as n FireSole calls
// whose handler sets the walking interval do, whatever the interval before.
TEST(Timers, PassSoleIsThatManyFirings) {
  for (const std::uint32_t interval : {0u, 30u, 300u}) {
    for (const TimerSet::Millis n : {1u, 2u, 39u}) {
      TimerSet a;
      for (int i = 0; i < kTimerCount; ++i) a.Stop(static_cast<TimerId>(i));
      a.SetInterval(FrameTimer, interval);
      a.Start(FrameTimer);
      a.AdvanceTo(7, [](TimerId) {});
      TimerSet b = a;
      TimerSet::Millis last = 0;
      for (TimerSet::Millis i = 0; i < n; ++i) {
        last = a.FireSole(FrameTimer, [&](TimerId) { a.SetInterval(FrameTimer, 300); });
      }
      EXPECT_EQ(b.PassSole(FrameTimer, n, 300), last) << interval << " " << n;
      EXPECT_EQ(a, b) << interval << " " << n;
    }
  }
}

// Whatever is done to the timers, the next firing is the running timer due
// first, the lowest id among those due together (a reference scan after every
// change of a long random run).
TEST(Timers, TheNextFiringFollowsEveryChange) {
  TimerSet t;
  std::uint64_t x = 12345;
  auto random = [&](std::uint64_t n) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return (x >> 33) % n;
  };
  auto reference = [](const TimerSet& s) -> std::optional<TimerSet::Millis> {
    std::optional<TimerSet::Millis> best;
    for (int i = 0; i < kTimerCount; ++i) {
      const auto id = static_cast<TimerId>(i);
      if (s.Enabled(id) && (!best || s.Due(id) < *best)) best = s.Due(id);
    }
    return best;
  };
  constexpr std::uint32_t kIntervals[] = {0, 1, 30, 100, 300, 2500};
  for (int step = 0; step < 20000; ++step) {
    const auto id = static_cast<TimerId>(random(kTimerCount));
    switch (random(6)) {
      case 0:
        t.Start(id);
        break;
      case 1:
        t.Stop(id);
        break;
      case 2:
        t.SetInterval(id, kIntervals[random(std::size(kIntervals))]);
        break;
      case 3:
        t.SkipPast(id, t.Now() + random(5000));
        break;
      case 4: {
        std::vector<std::pair<TimerSet::Millis, TimerId>> fired;
        t.AdvanceTo(t.Now() + random(400), [&](TimerId f) {
          // Each firing is the first due, the lowest id among equals.
          for (int i = 0; i < kTimerCount; ++i) {
            const auto o = static_cast<TimerId>(i);
            if (t.Enabled(o) && o != f) {
              ASSERT_TRUE(t.Due(o) > t.Now() || (t.Due(o) == t.Now() && o > f)) << step;
            }
          }
          if (random(4) == 0) t.Start(static_cast<TimerId>(random(kTimerCount)));
          if (random(4) == 0) t.Stop(static_cast<TimerId>(random(kTimerCount)));
        });
        break;
      }
      default:
        if (random(2) == 0) {
          t.Deactivate();
        } else {
          t.Activate();
        }
        break;
    }
    ASSERT_EQ(t.NextDue(), reference(t)) << "step " << step;
  }
}

}  // namespace
}  // namespace kelvaro

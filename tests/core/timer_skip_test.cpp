#include <gtest/gtest.h>

#include "clock/timers.h"
#include "core/game.h"

namespace kelvaro {
namespace {

TEST(TimerSkip, SkipPastKeepsThePhaseAndDropsOnlyThePassedFirings) {
  struct Case {
    TimerSet::Millis to;
    TimerSet::Millis next;  // the frame timer's next firing after the skip
  };
  // The frame timer fires at 30, 60, 90, ...
  for (const Case& c : {Case{0, 30}, Case{29, 30}, Case{30, 60}, Case{31, 60}, Case{2500, 2520}}) {
    TimerSet t;
    t.SkipPast(FrameTimer, c.to);
    std::vector<TimerSet::Millis> fired;
    t.AdvanceTo(c.next, [&](TimerId id) {
      if (id == FrameTimer) fired.push_back(t.Now());
    });
    EXPECT_EQ(fired, std::vector<TimerSet::Millis>{c.next}) << c.to;
  }
}

// Far skips too (beyond 32 bits of milliseconds) land on the timer's phase.
TEST(TimerSkip, SkipPastNearAndFar) {
  struct Case {
    TimerSet::Millis to;
    TimerSet::Millis next;
  };
  for (const Case& c : {Case{0, 30}, Case{59, 60}, Case{60, 90}, Case{4294967295ULL, 4294967310ULL},
                        Case{4294967325ULL, 4294967340ULL}, Case{8589934597ULL, 8589934620ULL}}) {
    TimerSet t;
    for (int i = 0; i < kTimerCount; ++i) t.Stop(static_cast<TimerId>(i));
    t.Start(FrameTimer);  // due at 30, every 30
    t.SkipPast(FrameTimer, c.to);
    EXPECT_EQ(t.NextDue(), c.next) << c.to;
  }
}

TEST(TimerSkip, NextDueExceptLeavesOneTimerOut) {
  TimerSet t;
  EXPECT_EQ(t.NextDue(), 1u);  // the glide timer
  EXPECT_EQ(t.NextDueExcept(TimerTradeAnim), 30u);
  t.Stop(FrameTimer);
  t.Stop(TimerDice);
  t.Stop(TimerTradeAnim);
  EXPECT_EQ(t.NextDueExcept(TimerComputer), std::nullopt);
}

}  // namespace
}  // namespace kelvaro

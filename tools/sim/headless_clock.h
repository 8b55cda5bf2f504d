// The virtual clock of headless games. No frame runs without a window: the
// rules never wait for one, and the only timers with work are the computer
// players' pauses, so time jumps from one of them to the next.
#pragma once

#include "clock/timer_pacing.h"
#include "core/order.h"

namespace kelvaro::sim {

// A headless game's timers: all stopped; the computer starts its own.
TimerSet HeadlessTimers();

// Fires the timers due at the next due time (each runs the computer's move
// through the order). False when no timer runs: nothing will ever happen.
bool StepClock(GameOrder& order, TimerSet& timers);

// Runs the clock to `to` (a log's WAIT): every firing up to and including it.
void RunClockTo(GameOrder& order, TimerSet& timers, TimerSet::Millis to);

}  // namespace kelvaro::sim

// The virtual clock of headless games: time jumps from one due timer to the
// next, and every timer runs the rule the window would run.
#pragma once

#include "core/game.h"

namespace kelvaro::sim {

// Fires every timer due at the next due time. A frame tick that changes
// nothing is followed by frames that change nothing until another timer
// fires (the tick depends on the game's state alone), so those frames are
// skipped: the result is the same as running each of them. Returns false
// when no timer runs, or when only idle frames would follow, so time could
// run on without anything ever happening.
bool StepClock(Game& g);

// Tests: every frame tick is copied and compared as a whole, and a tick the
// quick look took for idle while the computer waits, but that changed the
// game (or the other way round), throws std::logic_error. Per thread.
void CheckIdleFrames(bool on);

// Runs the clock to `to` (WAIT entries): every firing up to and including it.
void RunClockTo(Game& g, TimerSet::Millis to);

}  // namespace kelvaro::sim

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

// Tests: the clock's shortcuts are checked against the plain way. Every frame
// tick is copied and compared as a whole, and a tick the quick look took for
// idle while the computer waits, but that changed the game (or the other way
// round), throws std::logic_error; so does a walking frame that did more than
// the step of the walk it was taken for, and a frame that the clock would
// have skipped as idle without a look but that changed the game. Per thread.
void CheckClockShortcuts(bool on);
bool ClockShortcutsChecked();

// StepClock for a whole game's run, which looks at the clock only between
// calls (turns, the stall limit `until`): also skips, without running it, the
// frame after a computer's decision when that frame is known to change
// nothing, and then, while a token walks on the board with only the frame
// timer running, takes the walk's further steps due at or before `until`, as
// long as the turn stays with the same player and no one has won. The game
// comes out as with StepClock calls alone; only the clock's time between two
// calls may stand earlier (never past `until`).
bool StepClockThroughWalk(Game& g, TimerSet::Millis until);

// StepClockThroughWalk calls while the turn stays with the same player, no
// one has won and the next firing is due at or before `until`: the caller
// that looks at the clock only when the turn passes or the limit is near
// sees the game as after those calls one by one.
bool StepClockThroughTurn(Game& g, TimerSet::Millis until);

// Runs the clock to `to` (WAIT entries): every firing up to and including it.
void RunClockTo(Game& g, TimerSet::Millis to);

}  // namespace kelvaro::sim

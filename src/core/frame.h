// The frame tick shared by the window and the simulator.
#pragma once

namespace kelvaro {

struct Game;

// One tick of the frame timer: the routine of each screen state, testing the
// state afresh before each (a routine that changes the state lets the new
// state's routine run in the same tick), then one step of a walking token
// whatever the state. The board tick runs here; the other screens' routines
// are the shell's (Shell::ScreenRoutine).
void FrameTick(Game& g);

}  // namespace kelvaro

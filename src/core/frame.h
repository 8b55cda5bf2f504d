// The frame tick shared by the window and the simulator.
#pragma once

namespace kelvaro {

struct Game;
struct View;

// One tick of the frame timer as the window runs it: the routine of each
// screen state the view shows, testing the state afresh before each (a
// routine that changes the state lets the new state's routine run in the
// same tick), then one step of a walking token whatever the state. The board
// tick runs here; the other screens' routines are the shell's
// (Shell::ScreenRoutine). A view on a game screen shows the turn's screen.
void FrameTick(Game& g, View& view);

// The same tick without a window (the simulator, tests): the board tick
// while the turn is on the board, then the walk's step.
void FrameTick(Game& g);

}  // namespace kelvaro

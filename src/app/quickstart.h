// A debugging way into a game until the menus lead there: with
// KELVARO_QUICKSTART set, the program starts on the board, player 1 human and
// players 2 to 4 played by the computer.
#pragma once

namespace kelvaro {

class App;

// Does nothing unless KELVARO_QUICKSTART is set in the environment.
void QuickStartFromEnvironment(App& app);

}  // namespace kelvaro

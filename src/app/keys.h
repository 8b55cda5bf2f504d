// The keyboard: each key stands for the click on a button that is shown and
// can be pressed, and goes through the same checks as that click.
#pragma once

#include <cstddef>

namespace kelvaro {

class App;

enum class GameKey {
  Roll,        // Space or R: the dice
  EndOrOk,     // Enter: the shown OK (card, bankruptcy, trade), else End turn
  Buy,         // B
  Trade,       // T
  Back,        // Escape: leaves the trade, build or options screen
  Help,        // F1: the rules in short
  Screenshot,  // F12: the screen as a PNG in Screenshots
  ChatLines,   // F2: shows or hides the chat's last lines (a network game)
};

// True when the key meant something here and now. A turn's key pressed while
// a ship walks waits for the walk's end (KeysAhead).
bool PressGameKey(App& app, GameKey key);

// A ship's walk is on the board: the turn's keys wait for its end.
bool WalkShown(const App& app);

// The turn's keys pressed during a walk, as the buttons they stood for then;
// pressed in order once the walk is over, each with the click's checks.
inline constexpr std::size_t kKeysAhead = 4;
void PressKeysAhead(App& app);

}  // namespace kelvaro

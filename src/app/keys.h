// The keyboard: each key stands for the click on a button that is shown and
// can be pressed, and goes through the same checks as that click.
#pragma once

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
};

// True when the key meant something here and now.
bool PressGameKey(App& app, GameKey key);

}  // namespace kelvaro

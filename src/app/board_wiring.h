// The board, trade and build screens joined to the main window: their frame
// routines, clicks, timers and cursor.
#pragma once

#include "core/property.h"
#include "core/trade.h"
#include "ui/board_screen.h"

namespace kelvaro {

class App;

// What a click on a bar area does (a key stands for the click on its button).
void BoardBarClick(App& app, BarArea area);
// A click on the trade or build screen: the square under the pointer (-1:
// none) and the control (a key stands for the click on its button).
void TradeScreenButton(App& app, int squareUnderCursor, TradeButton button);
void BuildScreenButton(App& app, int squareUnderCursor, BuildButton button);
// The board's options button: the options screen opens on the next frame.
void OpenOptionsFromBoard(App& app);

void WireBoard(App& app);

// The button sound of the board bar, when sound is on.
void PlayClickSound(App& app);

}  // namespace kelvaro

// The board, trade and build screens joined to the main window: their frame
// routines, clicks, timers and cursor.
#pragma once

namespace kelvaro {

class App;

void WireBoard(App& app);

// The button sound of the board bar, when sound is on.
void PlayClickSound(App& app);

}  // namespace kelvaro

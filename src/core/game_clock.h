// What each of the window's timers does for the rules. The window, the tests
// and the simulator all run the game's timers through here.
#pragma once

#include "core/timers.h"

namespace kelvaro {

struct Game;
struct View;

// Runs the rule behind a timer that fired: the frame tick, the computer's
// action, building, mortgaging, the answer to an offer. The dice blink is the
// view's (DiceBlinkTick). The other timers (trade glides, skin change,
// connecting, chat, logo) belong to the window and do nothing here.
void FireGameTimer(Game& g, TimerId id);

// TimerDice: the dice blink while the mouse is over them, or while the
// computer is about to roll.
void DiceBlinkTick(View& view, const Game& g, bool mouseOverDice);

// Headless games have no window: the timers whose work is only the window's
// are stopped, so a virtual clock never stops for them. The trade glide
// timer in particular only moves pictures, and headless games show none.
void StopWindowTimers(Game& g);

}  // namespace kelvaro

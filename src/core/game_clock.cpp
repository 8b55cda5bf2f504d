/*
 * Links the timers to the rules: a timer that fires runs one rule function, and timers without a
 * case are ignored.
 */
#include "core/game_clock.h"

#include "core/computer.h"
#include "core/frame.h"
#include "core/game.h"
#include "core/trade.h"
#include "core/view.h"

namespace kelvaro {

void FireGameTimer(Game& g, TimerId id) {
  switch (id) {
    case DXTimer:
      // The overload without a View: the board tick and the token's step, with no shell routines.
      FrameTick(g);
      break;
    case TimerComputer:
      TimerComputerTimer(g);
      break;
    case Timer_Build:
      Timer_BuildTimer(g);
      break;
    case Timer_Mortgage:
      Timer_MortgageTimer(g);
      break;
    case Timer_Propose:
      Timer_ProposeTimer(g);
      break;
    default:
      break;
  }
}

void DiceBlinkTick(View& view, const Game& g, bool mouseOverDice) {
  // When neither holds, DiceBlink keeps its last value rather than going back to 0.
  if (mouseOverDice || (g.Timers.Enabled(TimerComputer) && g.ComputerAction == caRoll)) {
    view.DiceBlink = view.DiceBlink == 0 ? 1 : 0;
  }
}

void StopWindowTimers(Game& g) {
  for (TimerId id : {TimerTradeAnim, TimerChangeSkin, TimerConnect, Timer_Chat, Timer_Logo}) {
    g.Timers.Stop(id);
  }
}

}  // namespace kelvaro

// The computer's pending action, performed when TimerComputer fires.
#include "core/actions.h"
#include "core/computer.h"
#include "core/game.h"
#include "core/turn.h"

namespace kelvaro {

void TimerComputerTimer(Game& g) {
  // Clear the pending action before performing it: ending the turn may hand
  // it to a computer in hospital, whose decision is the next pending action
  // and must not be wiped when this one finishes.
  const int action = g.ComputerAction;
  g.ComputerAction = caNone;
  g.Timers.Stop(TimerComputer);
  switch (action) {
    case caRoll:
      RollDice(g, true);
      break;
    case caCardOK:
      Trigger(g, actCardOK);
      break;
    case caNext:
    case caFinish:
      Trigger(g, actNext);
      break;
    case caUseCard:
      Trigger(g, actUseCard);
      break;
    case caPay:
      Trigger(g, actPay);
      break;
    case caWait:
      Trigger(g, actWait);
      break;
    case caBuy:
      Trigger(g, actBuyLand);
      break;
    case caTrade:
      Trigger(g, actTrade);
      break;
    default:
      break;
  }
}

}  // namespace kelvaro

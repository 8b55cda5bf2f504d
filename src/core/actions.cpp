#include "core/actions.h"

#include "core/cards.h"
#include "core/landing.h"
#include "core/trade.h"
#include "core/turn.h"

namespace kelvaro {

void Trigger(Game& g, TGameAction action) {
  switch (action) {
    case actDice:
      // The dice are the order's to draw: a roll is the command "DIC " with
      // its dice (RollDice).
      break;
    case actBuyLand:
      BuyLand(g);
      break;
    case actPay:
      PayRelease(g);
      break;
    case actWait:
      WaitTurn(g);
      break;
    case actNext:
      NextPlayer(g);
      break;
    case actTrade:
      OpenTrade(g);
      break;
    case actUseCard:
      UseReleaseCard(g);
      break;
    case actCardOK:
      ApplyCard(g);
      break;
    case kActionCount:
      break;
  }
}

}  // namespace kelvaro

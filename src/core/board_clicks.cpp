/*
 * Decides whether a click on the board bar counts and carries it out. BoardAreaClick first asks
 * BoardAreaAccepts, which checks whose turn it is and then the rule for the area. An accepted
 * click goes one of two ways: a network game only sends a command text, while a local game changes
 * the game at once through Trigger or RollDice.
 */
#include "core/board_clicks.h"

#include <string>

#include "core/actions.h"
#include "core/checks.h"
#include "core/game.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

// The same tests the receiver makes of the area's command.
bool Offered(const Game& g, BoardArea area) {
  switch (area) {
    case BoardArea::Trade:
      return CanOpenTrade(g);
    case BoardArea::UseCard:
      return CanUseReleaseCard(g);
    case BoardArea::EndTurn:
      return CanEndTurn(g);
    case BoardArea::Buy:
      return CanBuyLand(g);
    case BoardArea::Pay:
      return CanPayRelease(g);
    case BoardArea::Wait:
      return CanWaitTurn(g);
    case BoardArea::Dice:
      return CanRollDice(g);
    case BoardArea::CardOK:
      return CanConfirmCard(g);
    case BoardArea::Finish:
      return CanFinishTurn(g);
  }
  return false;
}

struct AreaCommand {
  TGameAction action;
  const char* command;
};

AreaCommand CommandOf(BoardArea area) {
  switch (area) {
    case BoardArea::Trade:
      return {actTrade, "TRD "};
    case BoardArea::UseCard:
      return {actUseCard, "CRD "};
    case BoardArea::EndTurn:
      return {actNext, "NXT "};
    case BoardArea::Buy:
      return {actBuyLand, "BUY "};
    case BoardArea::Pay:
      return {actPay, "PAY "};
    case BoardArea::Wait:
      return {actWait, "WAI "};
    case BoardArea::Dice:
      return {actDice, "DIC "};
    case BoardArea::CardOK:
      return {actCardOK, "OKB "};
    // Finish and EndTurn share actNext, so a local game runs NextPlayer for both; only the command
    // text tells them apart in a network game.
    case BoardArea::Finish:
      return {actNext, "FIN "};
  }
  return {actNext, ""};
}

}  // namespace

bool BoardAreaAccepts(const Game& g, BoardArea area) {
  if (g.NetworkGame && (g.LocalSlot != g.CurrentPlayer || g.StartedCount != g.PlayerCount)) {
    return false;
  }
  if (ComputerHoldsTurn(g)) return false;
  return Offered(g, area);
}

bool BoardAreaClick(Game& g, BoardArea area) {
  if (!BoardAreaAccepts(g, area)) return false;
  // The square is noted before the action runs, so the video below belongs to the square the click
  // was made on, even if the action changes the current player or position.
  const int square = g.Current().Position;
  const AreaCommand c = CommandOf(area);
  if (g.NetworkGame) {
    std::string text = c.command;
    if (area == BoardArea::Dice) {
      // The dice are drawn here and travel inside the command: a 3 and a 5 send "DIC 35".
      text += std::to_string(g.Random.Range(1, 6));
      text += std::to_string(g.Random.Range(1, 6));
    }
    g.shell->SendCommand(text);
  } else if (area == BoardArea::Dice) {
    // Trigger does nothing for actDice, so a local roll has to call RollDice itself.
    RollDice(g, true);
  } else {
    Trigger(g, c.action);
  }
  if (area == BoardArea::Buy) g.shell->PlayLandVideo(square);
  return true;
}

}  // namespace kelvaro

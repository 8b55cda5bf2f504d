#include "core/board_clicks.h"

#include <string>

#include "core/actions.h"
#include "core/game.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

bool Offered(const Game& g, BoardArea area) {
  const auto& a = g.Actions;
  const bool solvent = g.Current().Money >= 0;
  switch (area) {
    case BoardArea::Trade:
      return a[actTrade].Enabled;
    case BoardArea::UseCard:
      return a[actUseCard].Visible;
    case BoardArea::EndTurn:
      return solvent && a[actNext].Enabled && a[actNext].Visible;
    case BoardArea::Buy:
      return a[actBuyLand].Visible && a[actBuyLand].Enabled;
    case BoardArea::Pay:
      return a[actPay].Visible;
    case BoardArea::Wait:
      return a[actWait].Visible;
    case BoardArea::Dice:
      return solvent && a[actDice].Enabled && a[actDice].Visible;
    case BoardArea::CardOK:
      return g.NewsDeck.Current > 0 || g.AlienDeck.Current > 0;
    case BoardArea::Finish:
      return g.Current().Bankrupt != 0;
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
  return Offered(g, area);
}

bool BoardAreaClick(Game& g, BoardArea area) {
  if (!BoardAreaAccepts(g, area)) return false;
  const int square = g.Current().Position;
  const AreaCommand c = CommandOf(area);
  if (g.NetworkGame) {
    std::string text = c.command;
    if (area == BoardArea::Dice) {
      text += std::to_string(g.Random.Range(1, 6));
      text += std::to_string(g.Random.Range(1, 6));
    }
    g.shell->SendCommand(text);
  } else if (area == BoardArea::Dice) {
    RollDice(g, true);
  } else {
    Trigger(g, c.action);
  }
  if (area == BoardArea::Buy) g.shell->PlayLandVideo(square);
  return true;
}

}  // namespace kelvaro

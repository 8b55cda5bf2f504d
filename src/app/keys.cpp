#include "app/keys.h"

#include "app/app.h"
#include "app/board_wiring.h"
#include "core/property.h"
#include "core/trade.h"
#include "ui/board_screen.h"

namespace kelvaro {
namespace {

// The board's turn buttons answer the player on turn only: on a computer's
// turn in a local game its buttons are not the player's to press.
bool PlayersTurn(const Game& g) {
  return g.NetworkGame || g.Current().Human;
}

bool BoardKey(App& app, GameKey key) {
  Game& g = app.game;
  if (!PlayersTurn(g) || g.TokenMoving) return false;
  const bool cardOrEnd = g.NewsDeck.Current > 0 || g.AlienDeck.Current > 0 || g.Current().Bankrupt;
  switch (key) {
    case GameKey::Roll:
      BoardBarClick(app, BarArea::Dice);
      return true;
    case GameKey::EndOrOk:
      BoardBarClick(app, cardOrEnd ? BarArea::CardOK : BarArea::EndTurn);
      return true;
    case GameKey::Buy:
      BoardBarClick(app, BarArea::Buy);
      return true;
    case GameKey::Trade:
      BoardBarClick(app, BarArea::Trade);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PressGameKey(App& app, GameKey key) {
  Game& g = app.game;
  View& v = app.view;
  if (key == GameKey::Help) {
    app.ShowHelp();
    return true;
  }
  if (key == GameKey::Screenshot) {
    app.SaveScreenshot();
    return true;
  }
  if (!g.Timers.Enabled(DXTimer)) return false;  // as for clicks
  switch (v.ScreenState) {
    case ssBoard:
      return BoardKey(app, key);
    case ssTrade:
      if (!PlayersTurn(g)) return false;
      if (key == GameKey::EndOrOk) {
        TradeScreenClick(g, -1, TradeButton::OK);
        return true;
      }
      if (key == GameKey::Back) {
        TradeScreenClick(g, -1, TradeButton::Cancel);
        return true;
      }
      return false;
    case ssBuild:
      if (!PlayersTurn(g)) return false;
      if (key == GameKey::Back) {
        BuildScreenClick(g, -1, BuildButton::Close);
        return true;
      }
      return false;
    case ssOptions:
      if (key == GameKey::Back && app.optionsBack) {
        app.optionsBack(app);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace kelvaro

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

// The bar button a key stands for as the player sees the board: while a walk
// shows, the card its landing brought is not there yet.
BarArea AreaOf(const Game& g, GameKey key, bool walking) {
  const bool cardOrEnd =
      !walking && (g.NewsDeck.Current > 0 || g.AlienDeck.Current > 0 || g.Current().Bankrupt);
  switch (key) {
    case GameKey::Roll:
      return BarArea::Dice;
    case GameKey::EndOrOk:
      return cardOrEnd ? BarArea::CardOK : BarArea::EndTurn;
    case GameKey::Buy:
      return BarArea::Buy;
    case GameKey::Trade:
      return BarArea::Trade;
    default:
      return BarArea::None;
  }
}

bool BoardKey(App& app, GameKey key) {
  Game& g = app.game;
  if (!PlayersTurn(g)) return false;
  const BarArea area = AreaOf(g, key, WalkShown(app));
  if (area == BarArea::None) return false;
  if (WalkShown(app)) {
    // Pressed ahead, as a player does who knows what comes next: it acts
    // when the ship stands. More than a few are the key held down.
    if (app.keysAhead.size() < kKeysAhead) app.keysAhead.push_back({area, g.CurrentPlayer});
    return true;
  }
  BoardBarClick(app, area);
  return true;
}

}  // namespace

bool WalkShown(const App& app) {
  return Walking(app.view);
}

void PressKeysAhead(App& app) {
  Game& g = app.game;
  while (!app.keysAhead.empty() && !WalkShown(app)) {
    const KeyAhead next = app.keysAhead.front();
    app.keysAhead.pop_front();
    // Meant for this board and this player's turn only.
    if (app.view.ScreenState != ssBoard || g.CurrentPlayer != next.player || !PlayersTurn(g) ||
        !app.view.Timers.Enabled(FrameTimer)) {
      app.keysAhead.clear();
      return;
    }
    BoardBarClick(app, next.area);
  }
}

bool PressGameKey(App& app, GameKey key) {
  Game& g = app.game;
  View& v = app.view;
  if (key == GameKey::Help) {
    app.ShowHelp();
    return true;
  }
  if (key == GameKey::Screenshot) {
    app.TellScreenshot(app.SaveScreenshot());
    return true;
  }
  if (key == GameKey::ChatLines) {
    if (!g.NetworkGame) return false;
    v.ChatHistoryShown = !v.ChatHistoryShown;
    return true;
  }
  if (!v.Timers.Enabled(FrameTimer)) return false;  // as for clicks
  switch (v.ScreenState) {
    case ssBoard:
      return BoardKey(app, key);
    case ssTrade:
      if (!app.MayPlay()) return false;
      if (key == GameKey::EndOrOk) {
        TradeScreenButton(app, -1, TradeButton::OK);
        return true;
      }
      if (key == GameKey::Back) {
        TradeScreenButton(app, -1, TradeButton::Cancel);
        return true;
      }
      return false;
    case ssBuild:
      if (!app.MayPlay()) return false;
      if (key == GameKey::Back) {
        BuildScreenButton(app, -1, BuildButton::Close);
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

#include "app/menu_wiring.h"

#include <memory>

#include "app/app.h"
#include "files/board_file.h"
#include "ui/menu_set.h"
#include "ui/skin_loader.h"

namespace kelvaro {

namespace {

// The game is over: a fresh one as at start-up, kept settings, the main menu.
void BackToMainMenu(App& app, MenuSet& set) {
  Game& g = app.game;
  View& v = app.view;
  Game fresh;
  fresh.shell = g.shell;
  NewGameSetup(fresh, v);
  g = fresh;
  app.GameReplaced();
  // The skin names the squares.
  ReadLabels(app.ui);
  g.CurrentPlayer = 1;
  app.TradeLandsCleared(1);
  app.TradeLandsCleared(2);
  ShowPlanets(app.ui, false);
  ShowMainMenu(set.menus, true);
  v.ScreenState = ssMainMenu;
  v.Timers.Start(FrameTimer);
}

}  // namespace

MenuSet& WireMenus(App& app) {
  auto set = std::make_shared<MenuSet>(app.ui, app.controls);
  set->menus.CloseWindow = [&app] { app.CloseWindow(); };
  set->options.LoadSkin = [&app] { SwitchSkin(app.ui); };
  set->options.SetCursor = [&app](CursorKind kind) { app.SetCursor(kind); };
  set->options.Ask = [&app](const std::string& question, std::function<void()> onOk) {
    app.Ask(question, std::move(onOk));
  };
  set->menus.Ask = set->options.Ask;
  set->menus.GameBegun = [&app](GameBegins how, const std::string& file) {
    app.GameBegun(how, file);
  };
  // The network's connection kinds come with the network; until then the
  // multiplayer menu's connection buttons do nothing (ChooseProvider unset).

  app.backToMainMenu = [set](App& a) {
    // The game is over: nothing of it is left to continue.
    a.ForgetWonGame();
    BackToMainMenu(a, *set);
  };
  app.optionsBack = [set](App&) {
    const ImageSprite* back = set->options.BBack;
    if (back && back->Visible) {
      ClickOptions(set->options, static_cast<int>(back->X) + 1, static_cast<int>(back->Y) + 1);
    }
  };

  auto loadSkin = app.startup.LoadSkin;
  app.startup.LoadSkin = [loadSkin, set](App& a) {
    if (loadSkin) loadSkin(a);
    CreateMenuSet(*set);
  };
  for (const std::uint8_t state : {ssMainMenu, ssNewGame, ssLocalSetup, ssMultiplayer, ssOptions}) {
    ScreenRoutines r;
    // A menu's picture changes only through events: a frame with nothing
    // new is neither drawn nor shown again.
    r.Tick = [set, state](App& a) {
      if (a.StillFrameCurrent(state)) return;
      DrawMenuState(*set, state);
      a.StillFrameDrawn(state);
    };
    r.Click = [set, state](App&, int x, int y) { ClickMenuState(*set, state, x, y); };
    app.RegisterScreen(state, std::move(r));
  }
  app.SetTimerHandler(TimerChangeSkin, [set](App&) { TimerChangeSkinTimer(set->options); });
  return *set;
}

}  // namespace kelvaro

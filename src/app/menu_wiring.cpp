#include "app/menu_wiring.h"

#include <memory>

#include "app/app.h"
#include "ui/menu_set.h"
#include "ui/skin_loader.h"

namespace kelvaro {

MenuSet& WireMenus(App& app) {
  auto set = std::make_shared<MenuSet>(app.ui, app.controls);
  set->menus.CloseWindow = [&app] { app.CloseWindow(); };
  set->options.LoadSkin = [&app] { LoadSkin(app.ui); };
  // The network's connection kinds come with the network; until then the
  // multiplayer menu's connection buttons do nothing (ChooseProvider unset).

  auto loadSkin = app.startup.LoadSkin;
  app.startup.LoadSkin = [loadSkin, set](App& a) {
    if (loadSkin) loadSkin(a);
    CreateMenuSet(*set);
  };
  for (const std::uint8_t state : {ssMainMenu, ssNewGame, ssLocalSetup, ssMultiplayer, ssOptions}) {
    ScreenRoutines r;
    r.Tick = [set, state](App&) { DrawMenuState(*set, state); };
    r.Click = [set, state](App&, int x, int y) { ClickMenuState(*set, state, x, y); };
    app.RegisterScreen(static_cast<TScreenState>(state), std::move(r));
  }
  app.SetTimerHandler(TimerChangeSkin, [set](App&) { TimerChangeSkinTimer(set->options); });
  return *set;
}

}  // namespace kelvaro

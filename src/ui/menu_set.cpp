/*
 * Ties the menus and the options together and passes drawing and clicks to the screen that the
 * state names. States outside the five handled here are ignored.
 */
#include "ui/menu_set.h"

#include "core/game.h"

namespace kelvaro {

void CreateMenuSet(MenuSet& set) {
  CreateMenus(set.menus);
  CreateOptions(set.options);
  // The callback keeps a reference to the set, so the set must stay at its address for as long as
  // the callback can run.
  set.menus.OpenOptions = [&set] { OpenOptions(set.options, false); };
}

// Lists the same states as the switches for drawing and clicks below; a new menu state has to be
// added to all three.
bool IsMenuState(std::uint8_t state) {
  switch (state) {
    case ssMainMenu:
    case ssNewGame:
    case ssLocalSetup:
    case ssMultiplayer:
    case ssOptions:
      return true;
    default:
      return false;
  }
}

void DrawMenuState(MenuSet& set, std::uint8_t state) {
  switch (state) {
    case ssMainMenu:
      DrawMainMenu(set.menus);
      break;
    case ssNewGame:
      DrawNewGame(set.menus);
      break;
    case ssLocalSetup:
      DrawLocalSetup(set.menus);
      break;
    case ssMultiplayer:
      DrawMultiplayer(set.menus);
      break;
    case ssOptions:
      // Entered by a screen that only switched the state (the board's
      // options button): the panels are opened here.
      if (!set.options.FilePanel->Visible) {
        OpenOptions(set.options, set.menus.ui.game.NoGameRunning == 0);
      }
      DrawOptions(set.options);
      break;
    default:
      break;
  }
}

void ClickMenuState(MenuSet& set, std::uint8_t state, int x, int y) {
  switch (state) {
    case ssMainMenu:
      ClickMainMenu(set.menus, x, y);
      break;
    case ssNewGame:
      ClickNewGame(set.menus, x, y);
      break;
    case ssLocalSetup:
      ClickLocalSetup(set.menus, x, y);
      break;
    case ssMultiplayer:
      ClickMultiplayer(set.menus, x, y);
      break;
    case ssOptions:
      // Unlike drawing, a click doesn't open the panels first.
      ClickOptions(set.options, x, y);
      break;
    default:
      break;
  }
}

}  // namespace kelvaro

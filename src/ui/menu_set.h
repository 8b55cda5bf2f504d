// The menus and the options screen together, as the window wires them: one
// drawing and one click routine per screen state.
#pragma once

#include <cstdint>

#include "ui/menus.h"
#include "ui/options_screen.h"

namespace kelvaro {

struct MenuSet {
  MenuSet(Ui& ui, ControlLayer& controls) : menus(ui, controls), options(menus) {}
  MenuScreens menus;
  OptionsScreen options;
};

// Start-up: sprites, boxes and panels; the main menu's options button opens
// the options screen.
void CreateMenuSet(MenuSet& set);

// The screen states these routines serve.
bool IsMenuState(std::uint8_t state);
void DrawMenuState(MenuSet& set, std::uint8_t state);
void ClickMenuState(MenuSet& set, std::uint8_t state, int x, int y);

}  // namespace kelvaro

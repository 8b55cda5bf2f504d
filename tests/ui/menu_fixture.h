// A menu set over lists of plain pictures of known sizes, in a scratch
// application folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../core/temp_folder.h"
#include "core/game.h"
#include "platform/bitmap.h"
#include "ui/menu_set.h"

namespace kelvaro::testing {

// Sizes of the test pictures: buttons 40 x 20, arrows, markers and the other
// IL_Sessions pictures 16 x 20, tokens 20 x 20.
inline constexpr int kButtonW = 40, kButtonH = 20;

inline Bitmap SolidPicture(int w, int h, std::uint32_t rgb) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(static_cast<std::size_t>(w) * h, rgb);
  return b;
}

inline void FillList(ImageList& list, int count, int w, int h, std::uint32_t rgb = 0x808080) {
  list.Items.clear();
  for (int i = 0; i < count; ++i) {
    ImageItem& item = list.Add();
    item.Transparent = false;
    LoadPicture(item, SolidPicture(w, h, rgb + static_cast<std::uint32_t>(i)));
  }
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    view.AppFolder = folder.str();
    SetUpNewPlayers(game);
    game.CurrentPlayer = 1;  // as start-up leaves it
    MainLists& l = ui.lists;
    FillList(l.ILMisc, 20, 80, 60, 0x000020);
    FillList(l.ILS_Buttons, 8, kButtonW, kButtonH);
    FillList(l.ILSB_NewGame, 6, kButtonW, kButtonH);
    FillList(l.ILSB_Multy, 12, kButtonW, kButtonH);
    FillList(l.ILSB_Host, 13, kButtonW, kButtonH);
    // The covers, in a colour of their own.
    FillList(l.IL_Sessions, 23, 16, 20);
    LoadPicture(l.IL_Sessions[17], SolidPicture(376, 60, 0x00FF00));
    LoadPicture(l.IL_Sessions[18], SolidPicture(376, 30, 0x00FF00));
    FillList(l.ILSB_Tokens, 8, 20, 20);
    FillList(l.ILSB_Options, 10, kButtonW, kButtonH);
    FillList(l.ILSB_Options2, 8, kButtonW, kButtonH);
    FillList(l.IL_Land, 40, 60, 60);
    for (int i = 0; i < kSquareCount; ++i) {
      ImageSprite& s = ui.sprites.Add(l.IL_Land, i, 0, 0, 9);
      s.Visible = false;
      ui.PlanetSprites[i] = &s;
    }
    set = std::make_unique<MenuSet>(ui, controls);
    CreateMenuSet(*set);
    set->menus.CloseWindow = [this] { ++closes; };
    view.ScreenState = ssMainMenu;
    view.Timers.Start(FrameTimer);
  }

  // A click as the window delivers it: the controls first, then the screen.
  void Click(int x, int y) {
    ui.MouseX = x;
    ui.MouseY = y;
    if (controls.Click(x, y)) return;
    ClickMenuState(*set, view.ScreenState, x, y);
  }
  void Draw() { DrawMenuState(*set, view.ScreenState); }
  MenuScreens& menus() { return set->menus; }
  OptionsScreen& options() { return set->options; }

  TempFolder folder;
  Game game;
  View view;
  Surface surface;
  Ui ui{game, view, surface};
  ControlLayer controls;
  std::unique_ptr<MenuSet> set;
  int closes = 0;
};

}  // namespace kelvaro::testing

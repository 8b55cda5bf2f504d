/*
 * Draws the build screen for the selected square and tells which of its buttons lies under a
 * point. The frame is painted from the back forwards: backdrop, name and cash, house buttons,
 * squares, close-up, close button and message line, then it is presented. Painting and hit testing
 * share the same house rectangles, so the button that lights is the one a click finds. Game state
 * is only read here.
 */
#include "ui/build_screen.h"

#include <string>

#include "platform/draw.h"
#include "ui/board_layers.h"
#include "ui/board_screen.h"
#include "ui/closeup.h"
#include "ui/pulse.h"
#include "ui/ui.h"

namespace kelvaro {
namespace {

constexpr int kHouseSize = 60;
// Where the cost or refund of the level under the pointer is told.
constexpr int kHintX = 430, kHintY = 492;

// Button n stands 70 to the right of the one before, leaving a gap of 10: level 0 starts at x =
// 142, level 5 at 492.
Rect HouseRect(int n) {
  return Bounds(142 + 70 * n, 527, kHouseSize, kHouseSize);
}

// The edges don't count: for level 0, x = 142 is outside and 143 inside.
bool InsideHouse(int n, int x, int y) {
  const Rect r = HouseRect(n);
  return x > r.Left && x < r.Right && y > r.Top && y < r.Bottom;
}

void DrawHouseButtons(Ui& ui) {
  const Game& g = ui.game;
  Surface& s = ui.surface;
  const ImageList& houses = ui.lists.IL_House;
  const TLand& land = g.Square(g.SelectedSquare);
  const int h = land.Houses, c = land.HouseCost, m = g.Current().Money;
  const bool human = g.Current().Human != 0;
  for (int n = 0; n <= kMaxHouses; ++n) {
    // Negative when the level means selling. With 2 houses at 100 each, level 4 gives 200 and
    // level 1 gives -100.
    const int u = (n - h) * c;
    // Selling stays open even in debt, but keeping the present level gives u = 0, so it fades too
    // while the cash is below zero.
    const bool affordable = u < 0 || m >= u;
    const Rect r = HouseRect(n);
    const bool under = InsideHouse(n, ui.MouseX, ui.MouseY);
    const bool lit = human ? under : n == ui.view.Computer.BuildTarget;
    if (!affordable) {
      BlendImage(s, houses, n, r, 80);
    } else if (lit) {
      BlendImage(s, houses, n, r, ui.GlowAlpha);
    } else if (human) {
      StretchImage(s, houses, n, r);
    } else {
      DrawImage(s, houses, n, r.Left, r.Top);
    }
    if (!human || !under) continue;
    // What the level costs, or refunds at half the houses' price.
    // On the panel's header, clear of the player's card.
    if (n > h && m >= u) {
      // The difference is negative here and brings its own minus sign: from 2 houses to 4 at 100
      // reads -200.
      WriteText(s, kHintX, kHintY, "money : " + std::to_string((h - n) * c));
    } else if (n <= h) {
      // Going from 2 houses to 1 at 100 reads +50; the present level reads +0. Whole-number
      // division drops an odd half.
      WriteText(s, kHintX, kHintY, "money : +" + std::to_string((h - n) * c / 2));
    }
  }
}

void DrawSquare(Ui& ui, Surface& s, int i) {
  const Game& g = ui.game;
  const MainLists& l = ui.lists;
  const ImageItem& item = l.IL_Land[i];
  if (i == g.SelectedSquare) {
    BlendImage(s, l.IL_Land, i, Bounds(item.Left, item.Top, 60, 60), ui.GlowAlpha);
  } else {
    DrawImage(s, l.IL_Land, i, item.Left, item.Top);
  }
  const TLand& land = g.Square(i);
  // An owner outside 1 to 4 ends the drawing here, so token, mortgage mark and houses appear on
  // owned squares only.
  if (land.Owner <= 0 || land.Owner > 4) return;
  DrawImage(s, l.ILF, g.Player(land.Owner).Token, item.Left, item.Top + 30);
  if (land.Mortgaged) DrawImage(s, l.ILF, 0, item.Left, item.Top + 30);
  if (land.Houses > 0) DrawImage(s, l.IL_House, land.Houses, item.Left, item.Top);
}

// The squares; all but the chosen one stay the same from frame to frame.
void DrawSquares(Ui& ui) {
  DrawSquaresLayered(
      ui, SquareScreen::Build, [&](int i) { return i == ui.game.SelectedSquare; },
      [&](Surface& s, int i) { DrawSquare(ui, s, i); },
      [&](int i) { return SquareRegion(ui, i, 60, true); });
}

}  // namespace

void DrawBuildScreen(Ui& ui) {
  const Game& g = ui.game;
  const MainLists& l = ui.lists;
  Surface& s = ui.surface;
  AdvanceScreenPulse(ui);
  DrawBuildBackdrop(ui, g.Current().Token);
  s.BrushColor = clBlack;
  s.FontColor = clYellow;
  s.FontSize = 9;
  WriteText(s, 25, 535, g.Current().Name.text());
  // The player's cash, where the board's bar shows it.
  s.FontColor = g.Current().Money < 0 ? clRed : clWhite;
  WriteText(s, 30, 565, std::to_string(g.Current().Money));
  // The house hints set no colour of their own; without this they would take the colour of the
  // cash.
  s.FontColor = clYellow;
  // The screen is only ever opened on a square; a stray value draws no choices.
  const bool selected = g.SelectedSquare >= 0 && g.SelectedSquare < kSquareCount;
  if (selected) DrawHouseButtons(ui);
  DrawSquares(ui);
  if (selected) SquareCloseUp(ui, g.SelectedSquare);
  const ImageList& b = l.IL_Buttons;
  if (b.Has(0)) {
    const bool hot = MouseOver(b[0], ui.MouseX, ui.MouseY);
    DrawImage(s, b, hot ? 1 : 0, b[0].Left, b[0].Top);
  }
  DrawMessageLine(ui);
  FlipScreen(s);
  FinishFrameOverBackdrop(ui);
}

// Looks at position only, not at whether the level can be paid. The cast needs the house values of
// BuildButton to follow House0 in level order.
BuildButton BuildButtonAt(const Ui& ui, int x, int y) {
  const ImageList& b = ui.lists.IL_Buttons;
  if (b.Has(0) && MouseOver(b[0], x, y)) return BuildButton::Close;
  for (int n = 0; n <= kMaxHouses; ++n) {
    if (InsideHouse(n, x, y)) {
      return static_cast<BuildButton>(static_cast<int>(BuildButton::House0) + n);
    }
  }
  return BuildButton::None;
}

}  // namespace kelvaro

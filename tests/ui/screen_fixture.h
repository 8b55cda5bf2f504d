// Screens drawn from lists of plain coloured pictures, each item its own
// colour, so a probed pixel tells which picture lies on top there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/bitmap.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/ui.h"

namespace kelvaro::test {

// Texts as blocks of their font colour, 6 x 10 pixels a character; every
// text written is logged.
class LoggingText : public TextRenderer {
 public:
  // Hands back a reference to the single image_ member, so the next call overwrites the picture; a
  // caller must finish drawing one text before it asks for another. An empty text is logged too
  // and gives an image 0 pixels wide.
  const TextImage& Render(std::string_view text, int, TColor font, TColor) override {
    log.emplace_back(text);
    image_.width = 6 * static_cast<int>(text.size());
    image_.height = 10;
    image_.pixels.assign(static_cast<std::size_t>(image_.width) * 10, PixelFromColor(font));
    return image_;
  }
  // Uses the same 6 pixels a character as Render, so a layout measured here fits what is drawn:
  // "100" is 18 wide.
  int TextWidth(std::string_view text, int) override { return 6 * static_cast<int>(text.size()); }
  int LineHeight(int) override { return 10; }
  // Matches a whole logged text, not a part of one. The log grows until a test clears it, so a
  // test that draws twice has to clear it between drawings or it finds the earlier text.
  bool Wrote(const std::string& text) const {
    for (const std::string& t : log) {
      if (t == text) return true;
    }
    return false;
  }
  std::vector<std::string> log;

 private:
  TextImage image_;
};

// Which list an item belongs to, for its colour.
enum ListId : int {
  kMisc = 1,
  kBack,
  kButtons,
  kFlags,
  kTokens,
  kCards,
  kDice,
  kNews,
  kAlien,
  kLand,
  kHouse,
  kTradeButtons,
  kMoney,
  kRent,
  kRent2,
  kPrice,
};

// The list number times 8 sits in bits 16 to 23 and the item times 4 in bits 8 to 15, so item 6 of
// kLand (10) is 0x501880. Items above 63 would spill into the list's bits. The constant 0x80 keeps
// each colour apart from black and from the key 0xFF00FF.
inline std::uint32_t ColourOf(int list, int item) {
  return (static_cast<std::uint32_t>(list * 8) << 16) |
         (static_cast<std::uint32_t>(item * 4) << 8) | 0x80u;
}
inline Pixel PixelOf(int list, int item) {
  return PixelFromRgb(ColourOf(list, item));
}

// Drops the list's old items, so sizes and positions set earlier are lost; Resize and the placing
// must follow.
inline void Fill(ImageList& list, int list_id, int count, int w, int h) {
  list.Items.clear();
  for (int i = 0; i < count; ++i) {
    ImageItem& item = list.Add();
    item.Transparent = false;
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w) * h, ColourOf(list_id, i));
    LoadPicture(item, b);
  }
}

// A board on a plain ring of cells: squares 0..10 along the bottom from the
// right, 11..19 up the left, 20..30 along the top, 31..39 down the right.
inline SquareCell CellOf(int i) {
  // Neighbours lie two cells apart, which at 30 pixels a cell makes the 60-pixel pictures touch.
  // Square 6 gets {8, 14}, 15 gets {0, 4} and 39 gets {20, 18}.
  if (i <= 10) return {2 * (10 - i), 14};
  if (i < 20) return {0, 14 - 2 * (i - 10)};
  if (i <= 30) return {2 * (i - 20), 0};
  return {20, 2 * (i - 30)};
}

// The special squares of the default board.
inline bool IsSpecialSquare(int i) {
  // Squares 12 and 28 are left out; SetUpScreens marks them as utilities instead.
  for (int s : {0, 2, 4, 7, 10, 17, 20, 22, 30, 33, 36, 38}) {
    if (s == i) return true;
  }
  return false;
}

// Swaps the picture for one of another size but keeps the item's own colour, so probes with
// PixelOf still hold. The item must already exist.
inline void Resize(ImageList& list, int list_id, int index, int w, int h) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(static_cast<std::size_t>(w) * h, ColourOf(list_id, index));
  LoadPicture(list[index], b);
}

// A game on the board with every list filled and the squares placed.
inline void SetUpScreens(Game& game, Ui& ui) {
  SetUpNewPlayers(game);
  game.CurrentPlayer = 1;
  ui.view.ScreenState = ssBoard;
  game.NoGameRunning = 0;
  ui.view.FadePlayers = 0;
  for (int i = 0; i < kSquareCount; ++i) {
    TLand& land = game.Square(i);
    land.Name.assign("Square " + std::to_string(i));
    // Figures follow from the square number, so a test can work them out: square 6 costs 160 and
    // its rents run from 16 to 66 in tens.
    land.Price = 100 + 10 * i;
    for (int k = 0; k < 6; ++k) land.Rent[static_cast<std::size_t>(k)] = 10 * (k + 1) + i;
    land.HouseCost = 50;
    land.IsSpecial = IsSpecialSquare(i) ? 1 : 0;
    land.IsStation = i % 10 == 5 ? 1 : 0;
    land.IsUtility = i == 12 || i == 28 ? 1 : 0;
  }
  MainLists& l = ui.lists;
  Fill(l.ILMisc, kMisc, 20, 149, 86);
  Fill(l.ILBack, kBack, 38, 60, 60);
  Fill(l.ILButtons, kButtons, 26, 70, 25);
  Fill(l.ILF, kFlags, 7, 30, 30);
  Fill(l.ILP, kTokens, 7, 20, 20);
  Fill(l.ILPCard, kCards, 7, 80, 60);
  Fill(l.ILDice, kDice, 6, 25, 25);
  Fill(l.ILCC, kNews, 11, 149, 86);
  Fill(l.ILChance, kAlien, 11, 149, 86);
  Fill(l.IL_Land, kLand, 40, 60, 60);
  Fill(l.IL_House, kHouse, 6, 60, 60);
  Fill(l.IL_Buttons, kTradeButtons, 5, 60, 20);
  Fill(l.ILMoney, kMoney, 22, 40, 20);
  Fill(l.ILCRent, kRent, 17, 79, 57);
  Fill(l.ILCRent2, kRent2, 17, 70, 29);
  Fill(l.ILCPrice, kPrice, 16, 79, 29);
  // Background and tool bars cover what they stand for.
  Resize(l.ILMisc, kMisc, 5, 800, 600);
  Resize(l.ILMisc, kMisc, 6, 800, 121);
  Resize(l.ILMisc, kMisc, 16, 800, 121);
  Resize(l.ILMisc, kMisc, 17, 800, 121);
  Resize(l.ILMisc, kMisc, 0, 80, 60);
  for (int i = 18; i < 22; ++i) Resize(l.ILMoney, kMoney, i, 20, 20);
  Resize(l.ILButtons, kButtons, 14, 60, 50);
  Resize(l.ILButtons, kButtons, 15, 60, 50);
  Resize(l.ILButtons, kButtons, 16, 40, 30);
  Resize(l.ILButtons, kButtons, 17, 40, 30);
  {
    // The trade panel shows the two players' cards through a keyed window.
    Bitmap b;
    b.width = 800;
    b.height = 121;
    b.pixels.assign(800 * 121, ColourOf(kMisc, 16));
    // The panel's top edge is at screen row 479, so rows 530 to 589 become 51 to 110. The window
    // is 160 pixels wide, room for two 80-pixel cards.
    for (int y = 530 - 479; y < 590 - 479; ++y) {
      for (int x = 300; x < 460; ++x) b.pixels[static_cast<std::size_t>(y) * 800 + x] = 0xFF00FF;
    }
    // Fill turned transparency off; without this the window would be drawn as solid magenta over
    // the cards.
    l.ILMisc[16].Transparent = true;
    LoadPicture(l.ILMisc[16], b);
  }
  for (int i = 0; i < kSquareCount; ++i) {
    ui.SquareCells[static_cast<std::size_t>(i)] = CellOf(i);
    l.IL_Land[i].PatternWidth = l.IL_Land[i].PatternHeight = 60;
    l.IL_Land[i].Left = 30 * CellOf(i).Column;
    l.IL_Land[i].Top = 30 * CellOf(i).Row;
  }
  for (int k = 0; k < 6; ++k) {
    l.IL_House[k].Left = 142 + 70 * k;
    l.IL_House[k].Top = 527;
  }
  const int buttons[][2] = {{12, 490}, {0, 0}, {492, 511}, {492, 531}, {472, 511}};
  for (int i = 0; i < 5; ++i) {
    l.IL_Buttons[i].Left = buttons[i][0];
    l.IL_Buttons[i].Top = buttons[i][1];
  }
  // Up to item 11, even entries form the left block and each odd one the same spot 252 pixels to
  // the right, as in 234 and 486.
  const int money[][2] = {{234, 497}, {486, 497}, {274, 497}, {526, 497}, {234, 519}, {486, 519},
                          {274, 519}, {526, 519}, {234, 541}, {486, 541}, {274, 541}, {526, 541},
                          {350, 457}, {0, 0},     {350, 478}, {0, 0},     {0, 0},     {0, 0},
                          {420, 578}, {0, 0},     {440, 578}, {0, 0}};
  for (int i = 0; i < 22; ++i) {
    l.ILMoney[i].Left = money[i][0];
    l.ILMoney[i].Top = money[i][1];
  }
  for (int i = 0; i < kSquareCount; ++i) {
    // Comes after the placing, because the sprite is given Left and Top as they stand now. The
    // address is kept, so sprites must not move when later ones are added.
    ImageSprite& s = ui.sprites.Add(l.IL_Land, i, l.IL_Land[i].Left, l.IL_Land[i].Top, 9);
    ui.PlanetSprites[static_cast<std::size_t>(i)] = &s;
  }
}

struct ScreenFixture {
  Game game;
  View view;
  Surface surface;
  LoggingText text;
  // Declared after the members it is built from, since members are initialised in order of
  // declaration.
  Ui ui{game, view, surface};

  ScreenFixture() {
    surface.Text = &text;
    SetUpScreens(game, ui);
  }

  Pixel At(int x, int y) const { return surface.At(x, y); }
  void Mouse(int x, int y) {
    ui.MouseX = x;
    ui.MouseY = y;
  }
  // Sets all four ownership fields together and takes the player's name at the time of the call,
  // so name the players first. Houses go back to 0 unless given; set them afterwards or pass them.
  void Own(int square, int player, int houses = 0) {
    game.Square(square).Owner = static_cast<std::int8_t>(player);
    game.Square(square).OwnerName = game.Player(player).Name;
    game.Square(square).Houses = static_cast<std::int8_t>(houses);
    game.Square(square).Sold = 1;
  }
};

}  // namespace kelvaro::test

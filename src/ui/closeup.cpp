/*
 * Paints a square's small picture and its card in the lower right corner. SquareCloseUp picks one
 * of two ways: planets and starports get a card written from the prices in the game state, while
 * special squares and utilities get pre-drawn pictures found by index. The written cards share the
 * margins, font and right-aligned columns set up here. Everything goes straight onto the surface,
 * so later pieces cover earlier ones.
 */
#include "ui/closeup.h"

#include <string>

#include "core/property.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/ui.h"

namespace kelvaro {
namespace {

constexpr int kSmallX = 582, kSmallY = 527;
constexpr int kCardX = 642, kCardY = 501;
constexpr Rect kCardArea{642, 501, 791, 587};

void Text(Surface& s, TColor colour, int x, int y, const std::string& text) {
  s.FontColor = colour;
  WriteText(s, x, y, text);
}

// The card's texts keep clear of its frame: a margin on every side, the
// figures set right against the right margin.
constexpr int kTextLeft = kCardArea.Left + 5;
constexpr int kTextRight = kCardArea.Right - 6;
constexpr int kTextTop = kCardArea.Top + 4;
constexpr int kCardFont = 7;
constexpr int kRowStep = 11;

// Measures at the surface's current font size, so the size must be set before any right-aligned
// text. Without a text renderer each character counts as 5: "Rent:" is then 25 wide.
int Width(Surface& s, const std::string& text) {
  return s.Text ? s.Text->TextWidth(text, s.FontSize) : static_cast<int>(text.size()) * 5;
}

void RightText(Surface& s, TColor colour, int right, int y, const std::string& text) {
  Text(s, colour, right - Width(s, text), y, text);
}

// A heading row, the rent without houses, then one row for each of five levels. The rows start at
// 505 and step by 11, so the last is at 571, above the card's lower edge at 587.
void PlanetCard(Ui& ui, const TLand& land) {
  Surface& s = ui.surface;
  s.FontSize = kCardFont;
  constexpr int kBuildRight = kTextRight - 44;
  Text(s, clYellow, kTextLeft, kTextTop, "Price: " + std::to_string(land.Price));
  RightText(s, clRed, kBuildRight, kTextTop, "Build:");
  RightText(s, clRed, kTextRight, kTextTop, "Rent:");
  RightText(s, clWhite, kTextRight, kTextTop + kRowStep, std::to_string(land.Rent[0]));
  for (int k = 1; k <= 5; ++k) {
    const int y = kTextTop + kRowStep * (k + 1);
    Text(s, clLime, kTextLeft, y, ui.HouseLabels[static_cast<std::size_t>(k - 1)]);
    // The total for all k houses, not the price of the next one: at 50 a house, row 3 shows 150.
    RightText(s, clWhite, kBuildRight, y, std::to_string(k * land.HouseCost));
    RightText(s, clWhite, kTextRight, y, std::to_string(land.Rent[static_cast<std::size_t>(k)]));
  }
}

void StarportCard(Ui& ui, int square, const TLand& land) {
  Surface& s = ui.surface;
  // The square's picture serves as the card's ground, so it has to be drawn before the texts.
  BlendImage(s, ui.lists.IL_Land, square, kCardArea, 120);
  s.FontSize = kCardFont;
  Text(s, clYellow, kTextLeft, kTextTop, "Price: " + std::to_string(land.Price));
  RightText(s, clRed, kTextRight, kTextTop, "Rent:");
  for (int n = 1; n <= 4; ++n) {
    // Four rows, at 525, 540, 555 and 570; row n shows the rent for owning n stations.
    const int y = kTextTop + 20 + 15 * (n - 1);
    std::string label = "with " + std::to_string(n) + " " + ui.StationWord;
    if (n > 1) label += "s";
    Text(s, clLime, kTextLeft, y, label);
    RightText(s, clWhite, kTextRight, y, std::to_string(land.Rent[static_cast<std::size_t>(n)]));
  }
}

// The pre-drawn pieces of a planet's card: price piece p and rent piece r.
struct PlanetPieces {
  int square, price, rent;
};
// Squares 0 to 39 each appear either here or in SpecialOf, never in both. Neighbours may share a
// price piece and still differ in rent: squares 1 and 3 both use price 1, with rents 1 and 2.
constexpr PlanetPieces kPieces[] = {
    {1, 1, 1},    {3, 1, 2},    {6, 2, 3},    {8, 2, 3},    {9, 3, 4},    {11, 4, 5},
    {13, 4, 5},   {14, 5, 6},   {16, 6, 7},   {18, 6, 7},   {19, 7, 8},   {21, 8, 9},
    {23, 8, 9},   {24, 9, 10},  {26, 10, 11}, {27, 10, 11}, {29, 11, 12}, {31, 12, 13},
    {32, 12, 13}, {34, 13, 14}, {37, 14, 15}, {39, 15, 16},
};

// Small picture and card picture of the squares with a card of their own.
struct SpecialPictures {
  int small;  // ILBack item, -1 for none
  int card;   // ILMisc item
};

// Fills out and returns true for a listed square; otherwise out is left as it was.
bool SpecialOf(int square, SpecialPictures& out) {
  switch (square) {
    case 0:
      out = {19, 4};
      return true;
    case 2:
    case 17:
    case 33:
      out = {-1, 13};
      return true;
    case 4:
    case 38:
      out = {16, 7};
      return true;
    case 5:
    case 15:
    case 25:
    case 35:
      out = {17, 9};
      return true;
    case 7:
    case 22:
    case 36:
      out = {-1, 14};
      return true;
    case 10:
      out = {13, 1};
      return true;
    case 12:
      out = {11, 2};
      return true;
    case 20:
      out = {12, 12};
      return true;
    case 28:
      out = {10, 11};
      return true;
    case 30:
      out = {14, 3};
      return true;
    default:
      return false;
  }
}

}  // namespace

// An index off the board draws nothing. Utilities must be sent to SpecialCard here, since
// PriceCard would write them a planet's card.
void SquareCloseUp(Ui& ui, int square) {
  if (square < 0 || square >= kSquareCount) return;
  const TLand& land = ui.game.Square(square);
  if (land.IsSpecial || land.IsUtility) {
    SpecialCard(ui, square);
  } else {
    PriceCard(ui, square);
  }
}

void PriceCard(Ui& ui, int square) {
  const TLand& land = ui.game.Square(square);
  DrawImage(ui.surface, ui.lists.IL_Land, square, kSmallX, kSmallY);
  if (!land.IsSpecial && !land.IsStation) PlanetCard(ui, land);
  if (land.IsStation) StarportCard(ui, square, land);
}

void SpecialCard(Ui& ui, int square) {
  MainLists& l = ui.lists;
  Surface& s = ui.surface;
  SpecialPictures pictures{};
  if (SpecialOf(square, pictures)) {
    // A small picture of -1 means that only the card is drawn.
    if (pictures.small >= 0) DrawImage(s, l.ILBack, pictures.small, kSmallX, kSmallY);
    DrawImage(s, l.ILMisc, pictures.card, kCardX, kCardY);
    // The second pirates' card lies over the first; its keyed parts let it show.
    if (square == 38) DrawImage(s, l.ILMisc, 8, kCardX, kCardY);
    return;
  }
  // A planet's card is put together from four pieces: a common one at the lower left, the price at
  // the upper left, and two rent pieces at the right that share one index. A square found in
  // neither table draws nothing.
  for (const PlanetPieces& p : kPieces) {
    if (p.square != square) continue;
    DrawImage(s, l.ILBack, 29 + GroupOf(square), kSmallX, kSmallY);
    DrawImage(s, l.ILCRent, 0, 642, 530);
    DrawImage(s, l.ILCPrice, p.price, 642, 501);
    DrawImage(s, l.ILCRent, p.rent, 721, 530);
    DrawImage(s, l.ILCRent2, p.rent, 721, 501);
    return;
  }
}

}  // namespace kelvaro

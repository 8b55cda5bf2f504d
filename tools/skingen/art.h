// The picture makers, one family per file.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "platform/bitmap.h"
#include "theme.h"

namespace kelvaro::skingen {

inline constexpr int kPlanetFrames = 48;

// Squares (art_squares.cpp).
void SquareTile(Canvas& c, double x, double y, Rgb edge);
Bitmap PlanetStrip(const Theme& t, int group);  // 60 x 60 * kPlanetFrames, top to bottom
void DrawPlanet(Canvas& c, const Theme& t, int group, double cx, double cy, double radius,
                double turn);
enum class Icon { Start, News, Alien, Pirates, Hospital, Treasure, Ship, Starport, Gem, Toy };
void DrawIcon(Canvas& c, Icon icon, double cx, double cy, double size, const Theme& t);
Bitmap SpecialSquare(const Theme& t, Icon icon);

// Tokens, flags, dice, houses and player cards (art_pieces.cpp).
void DrawShip(Canvas& c, double cx, double cy, double size, Rgb colour, double angle = 0);
Bitmap Token(int t);
Bitmap SmallToken(int t);
Bitmap PlayerCard(const Theme& th, int t);
Bitmap BankCard(const Theme& th);
Bitmap Flag(int t);
Bitmap MortgageMark();
Bitmap DiceFace(const Theme& th, int pips);
Bitmap House(const Theme& th, int level);

// Buttons (art_buttons.cpp).
enum class Glow { Off, On };
Bitmap Button(const Theme& t, int w, int h, const std::string& label, Glow glow,
              double fontSize = 0);
// A button that stays chosen (the players count): lit, a tick in its corner.
Bitmap ChosenButton(const Theme& t, int w, int h, const std::string& label);
Bitmap ArrowButton(const Theme& t, int w, int h, bool left, Glow glow);
Bitmap DiceButton(const Theme& t, Glow glow);
Bitmap OkButton(const Theme& t, Glow glow);
Bitmap MarkerArrow(const Theme& t);

// Backgrounds and panels (art_board.cpp).
void Starfield(Canvas& c, const Theme& t, std::uint32_t seed, double nebula);
Bitmap BoardBackground(const Theme& t);
Bitmap Toolbar(const Theme& t);
Bitmap TradePanel(const Theme& t);
Bitmap BuildPanel(const Theme& t);
Bitmap NetTile();
Bitmap MenuScreen(const Theme& t, int n);
Bitmap Logo(const Theme& t);
void Panel(Canvas& c, const Theme& t, double x, double y, double w, double h,
           const std::string& title);

// Cards (art_cards.cpp).
Bitmap NewsCard(const Theme& t, int n);
Bitmap AlienCard(const Theme& t, int n);
Bitmap SpecialCard(const Theme& t, Icon icon, const std::string& title,
                   const std::vector<std::string>& lines);
Bitmap PiratesSecond(const Theme& t);
Bitmap Bankrupt(const Theme& t);
Bitmap Winner(const Theme& t);

}  // namespace kelvaro::skingen

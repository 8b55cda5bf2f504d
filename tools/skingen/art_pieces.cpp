// Tokens, flags, dice, buildings and player cards.
#include <cmath>
#include <string>

#include "art.h"

namespace kelvaro::skingen {

// Draws the playing pieces and what belongs to them: ships, player and bank cards, flags, the
// mortgage mark, dice faces and buildings. One ship drawing, made on a 32-unit grid and moved,
// turned and scaled into place, serves both token sizes and the player card, so a change to it
// shows in all of them. It paints from back to front: flame, wings, hull, cockpit. Token numbers
// start at 1 and pick the colour that ties a player's pieces together. Pieces are returned keyed,
// cards opaque.
void DrawShip(Canvas& c, double cx, double cy, double size, Rgb colour, double angle) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  const double s = size / 32.0;
  cairo_scale(cr, s, s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Engine flame.
  c.Glow(0, 15, 7, Hex(0xFFB040), 0.9);
  c.Glow(0, 17, 4, Hex(0xFFFFFF), 0.8);
  // Wings.
  cairo_move_to(cr, 0, -6);
  cairo_line_to(cr, 14, 10);
  cairo_line_to(cr, 13, 14);
  cairo_line_to(cr, 0, 9);
  cairo_line_to(cr, -13, 14);
  cairo_line_to(cr, -14, 10);
  cairo_close_path(cr);
  c.VerticalGradient(-6, 14, Mix(colour, Hex(0xFFFFFF), 0.2), Scale(colour, 0.45));
  cairo_fill_preserve(cr);
  c.Colour(Hex(0x05060C));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Hull.
  cairo_move_to(cr, 0, -16);
  cairo_curve_to(cr, 6, -9, 6, 6, 4, 13);
  cairo_line_to(cr, -4, 13);
  cairo_curve_to(cr, -6, 6, -6, -9, 0, -16);
  cairo_close_path(cr);
  // The shading runs across the hull, dark at both edges and brightest at 0.4 of the width, x =
  // -1.2, so the light seems to come from slightly left.
  cairo_pattern_t* p = cairo_pattern_create_linear(-6, 0, 6, 0);
  const Rgb hi = Mix(colour, Hex(0xFFFFFF), 0.55), lo = Scale(colour, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
  cairo_pattern_add_color_stop_rgb(p, 0.4, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // Only this function's reference is dropped; the context holds its own for as long as the
  // pattern is its source.
  cairo_pattern_destroy(p);
  c.Colour(Hex(0x05060C));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Cockpit.
  cairo_save(cr);
  // Squeezing a circle of radius 4 to 0.6 gives an ellipse 4.8 wide and 8 high, from y = -9 to -1.
  // The restore comes before the gradient, so that its ends are in ship units; the path already
  // built keeps its shape.
  cairo_translate(cr, 0, -5);
  cairo_scale(cr, 0.6, 1.0);
  cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
  cairo_restore(cr);
  c.VerticalGradient(-9, -1, Hex(0xE0FFFF), Hex(0x2878A8));
  cairo_fill(cr);
  cairo_restore(cr);
}

Bitmap Token(int t) {
  Canvas c(60, 60);
  // The ship sits two pixels above the middle because the flame reaches further down than the nose
  // reaches up. The index is t - 1, so t must start at 1.
  DrawShip(c, 30, 28, 30, TokenColours()[static_cast<std::size_t>(t - 1)]);
  return c.Keyed();
}

Bitmap SmallToken(int t) {
  Canvas c(22, 26);
  DrawShip(c, 11, 12, 22, TokenColours()[static_cast<std::size_t>(t - 1)]);
  return c.Keyed();
}

namespace {
// Takes its size from the canvas, so the player and bank cards get the same frame. The first fill
// also darkens the corners outside the rounding.
void CardFrame(Canvas& c, Rgb colour) {
  cairo_t* cr = c.cr();
  c.Fill(Hex(0x05060C));
  c.RoundRect(1, 1, c.width() - 2, c.height() - 2, 6);
  c.VerticalGradient(0, c.height(), Mix(colour, Hex(0x101420), 0.55), Hex(0x070910));
  cairo_fill_preserve(cr);
  c.Colour(colour);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}
}  // namespace

Bitmap PlayerCard(const Theme& th, int t) {
  (void)th;
  const Rgb colour = TokenColours()[static_cast<std::size_t>(t - 1)];
  Canvas c(80, 60);
  CardFrame(c, colour);
  c.Glow(62, 30, 22, colour, 0.35);
  // The ship is tilted about 14 degrees clockwise and kept to the right, beside the area for name
  // and money.
  DrawShip(c, 62, 31, 30, colour, 0.25);
  // Name and money are written by the game at rows 8 and 38.
  cairo_move_to(c.cr(), 6, 27);
  // The rule at y = 27 parts the two rows of text and ends at x = 46, short of the ship.
  cairo_line_to(c.cr(), 46, 27);
  c.Colour(colour, 0.7);
  cairo_set_line_width(c.cr(), 1);
  cairo_stroke(c.cr());
  c.Text(TokenNames()[static_cast<std::size_t>(t - 1)], 7, 57, 7, Mix(colour, Hex(0xFFFFFF), 0.3));
  return c.Opaque();
}

Bitmap BankCard(const Theme& th) {
  Canvas c(80, 60);
  CardFrame(c, Hex(0xE8C860));
  // The word and the starport side by side, neither over the other.
  DrawIcon(c, Icon::Starport, 63, 30, 24, th);
  c.GlowText("BANK", 25, 35, 12, Hex(0xFFE080), Hex(0xFFB020));
  return c.Opaque();
}

Bitmap Flag(int t) {
  const Rgb colour = TokenColours()[static_cast<std::size_t>(t - 1)];
  Canvas c(60, 30);
  cairo_t* cr = c.cr();
  // A pennant on a pole in the lower left of the square.
  cairo_move_to(cr, 6, 27);
  cairo_line_to(cr, 6, 5);
  c.Colour(Hex(0xE0E4F0));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The cloth starts at x = 7, the right edge of the pole, which is 2 wide around x = 6.
  cairo_move_to(cr, 7, 5);
  cairo_line_to(cr, 22, 10);
  cairo_line_to(cr, 7, 15);
  cairo_close_path(cr);
  c.VerticalGradient(5, 15, Mix(colour, Hex(0xFFFFFF), 0.35), Scale(colour, 0.7));
  cairo_fill_preserve(cr);
  c.Colour(Hex(0x05060C));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Drawn last so that the knob covers the top end of the pole.
  cairo_arc(cr, 6, 4, 2, 0, 2 * M_PI);
  c.Colour(Hex(0xFFE080));
  cairo_fill(cr);
  return c.Keyed();
}

Bitmap MortgageMark() {
  Canvas c(60, 30);
  cairo_t* cr = c.cr();
  // The band fills y = 14 to 27 and leaves the rows above it undrawn.
  c.RoundRect(3, 14, 54, 13, 3);
  c.Colour(Hex(0x8A0E0E));
  cairo_fill_preserve(cr);
  c.Colour(Hex(0xFF6060));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  c.Text("MORTGAGED", 30, 24, 7.5, Hex(0xFFFFFF), true, Align::Center);
  return c.Keyed();
}

Bitmap DiceFace(const Theme& th, int pips) {
  Canvas c(24, 24);
  cairo_t* cr = c.cr();
  c.RoundRect(1, 1, 22, 22, 5);
  c.VerticalGradient(0, 24, Hex(0xFFFFFF), Hex(0xB8C4D8));
  cairo_fill_preserve(cr);
  c.Colour(th.accent);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Each row lists the cells of a 3 x 3 grid, counted from the top left row by row. The empty row
  // 0 lets pips be the index directly, so pips must be 0 to 6.
  static const int layout[7][7] = {
      {}, {4}, {0, 8}, {0, 4, 8}, {0, 2, 6, 8}, {0, 2, 4, 6, 8}, {0, 2, 3, 5, 6, 8}};
  for (int i = 0; i < pips; ++i) {
    const int cell = layout[pips][i];
    // The remainder is the column and the quotient the row, 5.5 apart: cell 5 is column 2, row 1,
    // and lands at (17.5, 12).
    cairo_arc(cr, 6.5 + 5.5 * (cell % 3), 6.5 + 5.5 * (cell / 3), 2.2, 0, 2 * M_PI);
    c.Colour(pips == 1 ? Hex(0xD02020) : Hex(0x101828));
    cairo_fill(cr);
  }
  return c.Keyed();
}

Bitmap House(const Theme& th, int level) {
  // Buildings stand in the upper half of the square; the owner's flag keeps
  // the lower half.
  Canvas c(60, 60);
  cairo_t* cr = c.cr();
  // Draws one dome standing on y: the base goes below that line, and the arc from pi to 2 pi is
  // the upper half, since y grows downwards. Closing the path gives it a flat foot.
  auto dome = [&](double x, double y, double r) {
    cairo_rectangle(cr, x - r, y, 2 * r, r * 0.5);
    c.Colour(Hex(0x5A6478));
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    c.VerticalGradient(y - r, y, Mix(th.accent, Hex(0xFFFFFF), 0.6), Scale(th.accent, 0.5));
    cairo_fill_preserve(cr);
    c.Colour(Hex(0x05060C));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.45, r * 0.22, 0, 2 * M_PI);
    c.Colour(Hex(0xFFFFFF), 0.8);
    cairo_fill(cr);
  };
  if (level == 0) {
    // An empty landing pad: nothing built.
    cairo_save(cr);
    cairo_translate(cr, 30, 16);
    cairo_scale(cr, 1.0, 0.45);
    cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
    // Restored before the stroke, so the flattened ring keeps an even line width of 2.
    cairo_restore(cr);
    c.Colour(th.accent, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.Text("H", 30, 20, 9, th.accent, true, Align::Center);
  } else if (level < 5) {
    const double xs[4][4] = {{30}, {22, 38}, {16, 30, 44}, {12, 24, 36, 48}};
    // Row level - 1 holds the centres for that many domes. From three on they shrink to a width of
    // 13; four stand only 12 apart, so each slightly overlaps the one before.
    for (int i = 0; i < level; ++i) dome(xs[level - 1][i], 16, level > 2 ? 6.5 : 7.5);
  } else {
    // The colony: towers under a great dome.
    cairo_arc(cr, 30, 22, 22, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    c.Colour(th.accent, 0.55);
    cairo_fill_preserve(cr);
    c.Colour(Mix(th.accent, Hex(0xFFFFFF), 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Each entry is left edge, top and width; the height follows from the common foot at y = 22.
    // They are painted over the half-transparent dome, not behind it.
    const double towers[][3] = {{17, 10, 5}, {25, 3, 6}, {33, 6, 5}, {40, 12, 5}};
    for (const auto& tw : towers) {
      cairo_rectangle(cr, tw[0], tw[1], tw[2], 22 - tw[1]);
      c.VerticalGradient(tw[1], 22, Hex(0xE8ECF8), Hex(0x707A90));
      cairo_fill(cr);
      // Lit rows repeat every 3 pixels and stop before y = 20, so taller towers get more: the one
      // with its top at 3 has five, the one at 12 has two.
      for (double y = tw[1] + 2; y < 20; y += 3) {
        cairo_rectangle(cr, tw[0] + 1, y, tw[2] - 2, 1);
        c.Colour(Hex(0xFFE070));
        cairo_fill(cr);
      }
    }
    cairo_rectangle(cr, 8, 22, 44, 3);
    c.Colour(Hex(0x5A6478));
    cairo_fill(cr);
  }
  return c.Keyed();
}

}  // namespace kelvaro::skingen

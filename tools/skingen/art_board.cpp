// Backgrounds, the board and the tool bars.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "layout.h"

namespace kelvaro::skingen {

// Paints the whole canvas in two passes: nebula and dust straight into the pixel buffer, then
// stars through cairo. The flush has to come before the direct writes and the mark_dirty after
// them, or cairo may work with stale pixels. `seed` feeds both noises and the star generator;
// `nebula` scales the strength of the clouds.
void Starfield(Canvas& c, const Theme& t, std::uint32_t seed, double nebula) {
  const int w = c.width(), h = c.height();
  cairo_surface_flush(c.surface());
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  const Noise n1(seed * 31 + 7), n2(seed * 57 + 3);
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes and may exceed w * 4, so the row is found on the byte pointer before
    // the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const double u = x / 260.0, v = y / 260.0;
      // Stretches the noise and cuts it at both ends, so that clouds have gaps between them. Noise
      // up to about 0.34 gives 0 and leaves plain space; 0.6 gives 0.41, which the power lowers to
      // about 0.24.
      const double a = std::pow(std::clamp(n1.Fbm2(u, v, 5) * 1.6 - 0.55, 0.0, 1.0), 1.6);
      const double b =
          std::pow(std::clamp(n2.Fbm2(u * 1.3 + 4, v * 1.3, 5) * 1.6 - 0.6, 0.0, 1.0), 1.6);
      Rgb col = t.space;
      col = Mix(col, t.nebulaA, std::min(1.0, a * nebula * 1.4));
      col = Mix(col, t.nebulaB, std::min(1.0, b * nebula * 1.2));
      const double dust = n1.Fbm2(u * 4, v * 4, 3);
      // Finer noise varies the brightness: a dust of 0.5 gives a factor of 1.0 and leaves the
      // colour as it is.
      col = Scale(col, 0.85 + 0.3 * dust);
      row[x] = 0xFF000000u | (static_cast<std::uint32_t>(col.r * 255) << 16) |
               (static_cast<std::uint32_t>(col.g * 255) << 8) |
               static_cast<std::uint32_t>(col.b * 255);
    }
  }
  cairo_surface_mark_dirty(c.surface());
  Random rnd(seed);
  cairo_t* cr = c.cr();
  // Star density follows the area: 800 x 600 gives 960 stars.
  const int count = w * h / 500;
  for (int i = 0; i < count; ++i) {
    const double x = rnd.Range(0, w), y = rnd.Range(0, h);
    // The cube makes most stars small and faint: 0.5 becomes 0.125. A glow needs m above 0.55, so
    // a draw above about 0.82. One more draw from rnd in this loop would change all the stars
    // after it.
    const double m = std::pow(rnd.Unit(), 3);
    const Rgb col =
        Mix(Hex(0xFFFFFF), rnd.Unit() < 0.5 ? Hex(0x9CC8FF) : Hex(0xFFE0B0), rnd.Unit() * 0.6);
    cairo_arc(cr, x, y, 0.4 + m * 1.1, 0, 2 * M_PI);
    c.Colour(col, 0.35 + 0.65 * m);
    cairo_fill(cr);
    if (m > 0.55) c.Glow(x, y, 3 + m * 6, col, 0.35 * m);
  }
}

void Panel(Canvas& c, const Theme& t, double x, double y, double w, double h,
           const std::string& title) {
  cairo_t* cr = c.cr();
  c.RoundRect(x, y, w, h, 12);
  c.VerticalGradient(y, y + h, Mix(t.panel, t.space, 0.2), Mix(t.panel, t.space, 0.7));
  // Keeps the path, so the stroke below outlines the same rounded rectangle; a plain fill would
  // clear it.
  cairo_fill_preserve(cr);
  c.Colour(t.accent, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  c.RoundRect(x + 4, y + 4, w - 8, h - 8, 9);
  c.Colour(t.panelEdge, 0.25);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (!title.empty()) {
    const double size = c.FitSize(title, 18, w - 30);
    // Title and rule stay above y + 32: the options panels' first labels
    // start there.
    c.GlowText(title, x + w / 2, y + 24, size, t.text, t.accent);
    cairo_move_to(cr, x + 20, y + 31);
    cairo_line_to(cr, x + w - 20, y + 31);
    c.Colour(t.accent, 0.5);
    cairo_stroke(cr);
  }
}

Bitmap BoardBackground(const Theme& t) {
  Canvas c(800, 600);
  Starfield(c, t, t.seed * 11 + 1, 1.0);
  cairo_t* cr = c.cr();
  // A glowing lane through the squares so the way round reads at a glance.
  const auto cells = BoardCells();
  // Three strokes over the same path, widest and faintest first, so that the thin bright line ends
  // up on top of its halo.
  for (double width : {14.0, 6.0, 2.0}) {
    cairo_new_path(cr);
    // Runs one step past the last cell; the modulo brings it back to cell 0 and closes the ring.
    for (std::size_t i = 0; i <= cells.size(); ++i) {
      const auto& cell = cells[i % cells.size()];
      // Cells count in steps of 30 pixels, so cell (2, 3) puts the point at (90, 120). On an empty
      // path the first line_to acts as a move_to.
      cairo_line_to(cr, cell.first * 30 + 30, cell.second * 30 + 30);
    }
    cairo_close_path(cr);
    c.Colour(width > 10 ? t.accent : Mix(t.accent, Hex(0xFFFFFF), 0.5),
             width > 10 ? 0.08 : (width > 3 ? 0.18 : 0.55));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  // A far planet and the name in the middle of the ring.
  c.Glow(600, 250, 90, t.nebulaA, 0.25);
  DrawPlanet(c, t, 8, 610, 255, 34, 0.2);
  c.Glow(390, 235, 170, t.accent, 0.10);
  c.GlowText("KELVARO", 360, 250, 58, Hex(0xFFFFFF), t.accent);
  // The two escaped bytes are a middle dot in UTF-8. The space after them ends the hex escape,
  // which would otherwise swallow any hex digits that followed.
  c.Text("TRADE  \xC2\xB7  BUILD  \xC2\xB7  CONQUER THE STARS", 360, 282, 13,
         Mix(t.text, t.accent, 0.4), true, Align::Center);
  return c.Opaque();
}

namespace {

// Paints the ground shared by the tool bar and the trade and build panels, so it must be called
// before their recesses and texts. The edge strips come after the scratches to stay free of them:
// three bright rows at the top, then two dark ones.
void Metal(Canvas& c, const Theme& t) {
  cairo_t* cr = c.cr();
  c.VerticalGradient(0, c.height(), Mix(t.panel, Hex(0x4A5470), 0.35), Scale(t.panel, 0.5));
  cairo_paint(cr);
  Random rnd(t.seed + 99);
  for (int i = 0; i < 900; ++i) {
    cairo_rectangle(cr, rnd.Range(0, c.width()), rnd.Range(0, c.height()), rnd.Range(4, 30), 1);
    c.Colour(Hex(0xFFFFFF), rnd.Range(0.01, 0.04));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 0, c.width(), 3);
  c.VerticalGradient(0, 3, Mix(t.accent, Hex(0xFFFFFF), 0.5), t.accent);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 3, c.width(), 2);
  c.Colour(Hex(0x000000), 0.5);
  cairo_fill(cr);
}

// A dark recess with a lit rim, where pictures and texts go.
void Recess(Canvas& c, const Theme& t, double x, double y, double w, double h,
            const std::string& caption = "") {
  cairo_t* cr = c.cr();
  // Reaches two pixels beyond the given rectangle on each side, so neighbouring recesses need that
  // much room for their rims.
  c.RoundRect(x - 2, y - 2, w + 4, h + 4, 6);
  c.Colour(Hex(0x000000), 0.55);
  cairo_fill(cr);
  c.RoundRect(x, y, w, h, 5);
  c.VerticalGradient(y, y + h, Hex(0x020308), Mix(t.space, t.panel, 0.4));
  cairo_fill_preserve(cr);
  c.Colour(t.panelEdge, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The caption stands above the recess, its baseline five pixels over the top edge, so the caller
  // must leave space there.
  if (!caption.empty()) {
    c.Text(caption, x + w / 2, y - 5, 8, Mix(t.panelEdge, Hex(0xFFFFFF), 0.3), true, Align::Center);
  }
}

void Screw(Canvas& c, double x, double y) {
  cairo_arc(c.cr(), x, y, 2.5, 0, 2 * M_PI);
  c.VerticalGradient(y - 2.5, y + 2.5, Hex(0xC8D0E0), Hex(0x404858));
  cairo_fill(c.cr());
}

// Toolbar and BuildPanel both call this, which keeps the sector picture and its card at the same
// place on either bar.
void CardArea(Canvas& c, const Theme& t) {
  Recess(c, t, 582, 48, 60, 60, "SECTOR");
  Recess(c, t, 642, 22, 150, 87);
  c.Text("SECTOR CARD", 717, 16, 8, Mix(t.panelEdge, Hex(0xFFFFFF), 0.3), true, Align::Center);
}

}  // namespace

Bitmap Toolbar(const Theme& t) {
  Canvas c(800, 121);
  Metal(c, t);
  Recess(c, t, 4, 7, 152, 111);
  Recess(c, t, 156, 36, 64, 84);
  c.Text("DICE", 188, 31, 8, Mix(t.panelEdge, Hex(0xFFFFFF), 0.3), true, Align::Center);
  for (int p = 0; p < 4; ++p) {
    // The four recesses start at 222, 312, 402 and 492; the last ends at 572, ten pixels before
    // CardArea's first.
    const double x = 222 + 90 * p;
    Recess(c, t, x, 48, 80, 60, "PLAYER " + std::to_string(p + 1));
  }
  CardArea(c, t);
  c.GlowText("KELVARO", 402, 24, 16, t.text, t.accent);
  for (double x : {232.0, 570.0}) Screw(c, x, 18);
  for (double x : {796.0}) Screw(c, x, 116);
  return c.Opaque();
}

Bitmap TradePanel(const Theme& t) {
  Canvas c(800, 121);
  Metal(c, t);
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 10; ++k) {
      // Each side has two rows of five 40-pixel cells, the right side mirrored. For k = 7 the
      // column is 2 and the row the lower one: x is 100 on the left and 660 on the right, y is 61.
      const double x = side == 0 ? 40.0 * (k % 5) + 20 : 740 - 40.0 * (k % 5);
      const double y = k < 5 ? 21 : 61;
      Recess(c, t, x + 1, y + 1, 38, 38);
    }
  }
  c.Text("YOU GIVE", 120, 15, 9, t.text, true, Align::Center);
  c.Text("YOU GET", 680, 15, 9, t.text, true, Align::Center);
  Recess(c, t, 232, 16, 84, 70);
  Recess(c, t, 484, 16, 84, 70);
  Recess(c, t, 298, 49, 164, 64);
  Recess(c, t, 246, 90, 54, 16);
  Recess(c, t, 506, 90, 54, 16);
  // Under the OK and Cancel buttons, which stand at the panel's top edge.
  c.GlowText("TRADE", 430, 44, 14, t.text, t.accent);
  // Right of the partner arrows (420..460), clear of them and of the panel's
  // bottom edge.
  c.Text("PARTNER", 464, 112, 7, t.text, true, Align::Left);
  // The key is written into the finished bitmap, so this has to follow all drawing on the canvas.
  Bitmap b = c.Opaque();
  // The panel lies over the two players' cards: their places are keyed out.
  for (int y = 51; y < 111; ++y) {
    // The hole is 160 x 60 pixels and lies inside the recess drawn at (298, 49) with size 164 x
    // 64, so two pixels of it remain as a frame on each side.
    for (int x = 300; x < 460; ++x) b.pixels[static_cast<std::size_t>(y) * 800 + x] = kKey;
  }
  return b;
}

Bitmap BuildPanel(const Theme& t) {
  Canvas c(800, 121);
  Metal(c, t);
  Recess(c, t, 22, 48, 80, 60);
  static const char* labels[6] = {"NONE", "1", "2", "3", "4", "5"};
  for (int n = 0; n < 6; ++n) {
    // The recesses start at 142, 212 and so on to 492, where the last ends at 552, clear of
    // CardArea at 582. Their labels stand below them, at y = 118.
    const double x = 142 + 70 * n;
    Recess(c, t, x, 48, 60, 60);
    c.Text(labels[n], x + 30, 118, 8, t.text, true, Align::Center);
  }
  c.GlowText("BUILD", 340, 26, 18, t.text, t.accent);
  c.Text("Pick the number of buildings for the selected planet", 340, 40, 8,
         Mix(t.text, t.accent, 0.3), false, Align::Center);
  CardArea(c, t);
  return c.Opaque();
}

Bitmap NetTile() {
  // A fine dark mesh: one pixel in four, so that the names and money of the
  // players waiting under it stay readable.
  Bitmap b;
  b.width = 80;
  b.height = 60;
  b.pixels.assign(80 * 60, kKey);
  for (int y = 1; y < 60; y += 2) {
    // Dark pixels lie on odd rows, and their start shifts by one from one such row to the next:
    // row 1 starts at column 0, row 3 at column 1, row 5 at 0 again. That makes 30 rows of 40, or
    // 1200 of 4800 pixels; the rest keep the key.
    for (int x = y % 4 == 1 ? 0 : 1; x < 80; x += 2) {
      b.pixels[static_cast<std::size_t>(y) * 80 + x] = 0x04050A;
    }
  }
  return b;
}

// `n` picks the layout and also changes the star seed and the nebula, 0.95 for 1 and 1.1 for 2.
// Values other than 1 and 2 share the last layout.
Bitmap MenuScreen(const Theme& t, int n) {
  Canvas c(800, 600);
  Starfield(c, t, t.seed * 101 + static_cast<std::uint32_t>(n) * 17, 0.8 + 0.15 * n);
  if (n == 1) {
    c.Glow(650, 700, 420, t.groups[6].atmosphere, 0.3);
    // The centre lies below the 600-pixel canvas; with radius 330 the planet's top is at y = 430,
    // so just its upper cap shows.
    DrawPlanet(c, t, 7, 650, 760, 330, 0.1);
  } else if (n == 2) {
    c.Glow(120, 150, 160, t.groups[3].atmosphere, 0.25);
    DrawPlanet(c, t, 4, 120, 150, 90, 0.3);
    DrawPlanet(c, t, 3, 700, 480, 40, 0.6);
  } else {
    c.Glow(400, 300, 300, t.nebulaA, 0.35);
    DrawPlanet(c, t, 6, 90, 520, 120, 0.8);
    DrawPlanet(c, t, 2, 720, 110, 30, 0.4);
  }
  return c.Opaque();
}

Bitmap Logo(const Theme& t) {
  Canvas c(800, 600);
  Starfield(c, t, t.seed * 7 + 3, 1.1);
  c.Glow(400, 980, 620, t.groups[1].atmosphere, 0.35);
  // Only the top of this large planet is in view, rising to y = 1010 - 560 = 450, below the row of
  // ships.
  DrawPlanet(c, t, 2, 400, 1010, 560, 0.15);
  c.Glow(400, 250, 260, t.accent, 0.15);
  for (int i = 0; i < 6; ++i) {
    // The ships run from x = 180 to 620, centred on 400, every second one 14 pixels lower.
    // TokenColours must hold at least six entries.
    DrawShip(c, 180 + 88 * i, 370 + (i % 2) * 14, 30, TokenColours()[static_cast<std::size_t>(i)],
             0.0);
  }
  c.GlowText("KELVARO", 400, 270, 96, Hex(0xFFFFFF), t.accent);
  c.Text("A TRADING GAME AMONG THE STARS", 400, 312, 17, Mix(t.text, t.accent, 0.3), true,
         Align::Center);
  // Over the bright limb of the planet: dark-edged so that it reads.
  c.GlowText("click to continue", 400, 575, 13, t.text, Hex(0x000000));
  return c.Opaque();
}

}  // namespace kelvaro::skingen

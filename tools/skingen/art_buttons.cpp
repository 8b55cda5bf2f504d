// Buttons: a glassy dark body with a bright rim; the highlighted picture of a
// pair lights up in the skin's accent colour.
#include <cmath>

#include "art.h"

namespace kelvaro::skingen {

namespace {

// Paints the skin's buttons and a small arrow marker, each on a fresh canvas that is handed back
// as a keyed bitmap. The rectangular buttons lay down one shared body first and then put their
// label, tick, triangle or dice on top; in the other order the body would cover them. The round
// button and the marker draw their own shapes. The glow state changes gradients, colours and text
// style but leaves the geometry alone, so the two pictures of a pair line up.
void Body(Canvas& c, const Theme& t, double x, double y, double w, double h, Glow glow) {
  cairo_t* cr = c.cr();
  // The radius follows the height until it reaches 8 at a height of 20.8: a button 13 high gets 5,
  // one 40 high gets 8.
  const double r = std::min(8.0, h / 2.6);
  c.RoundRect(x + 0.5, y + 0.5, w - 1, h - 1, r);
  c.Colour(Hex(0x05060C));
  cairo_fill(cr);
  c.RoundRect(x + 1.5, y + 1.5, w - 3, h - 3, r - 1);
  if (glow == Glow::On) {
    c.VerticalGradient(y, y + h, Mix(t.accent, Hex(0xFFFFFF), 0.45), Scale(t.accent, 0.55));
  } else {
    c.VerticalGradient(y, y + h, Mix(t.panel, t.accent, 0.25), Scale(t.panel, 0.55));
  }
  cairo_fill_preserve(cr);
  // The fill above kept the path, so the rim runs along the same outline. Half of its 1.3 width
  // lies on each side, which leaves a hairline of the dark base outside it.
  c.Colour(glow == Glow::On ? Hex(0xFFFFFF) : t.accent, glow == Glow::On ? 0.9 : 0.85);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // Glass highlight on the upper half.
  c.RoundRect(x + 3, y + 2.5, w - 6, (h - 5) * 0.45, r - 2);
  c.Colour(Hex(0xFFFFFF), glow == Glow::On ? 0.28 : 0.1);
  cairo_fill(cr);
}

}  // namespace

Bitmap Button(const Theme& t, int w, int h, const std::string& label, Glow glow, double fontSize) {
  Canvas c(w, h);
  Body(c, t, 0, 0, w, h, glow);
  // A fontSize of zero or less means automatic: half the height, at most 15, so 24 high gives 12
  // and 40 high gives 15.
  double size = fontSize > 0 ? fontSize : std::min(h * 0.5, 15.0);
  size = c.FitSize(label, size, w - 10);
  // Text is placed by its baseline, which therefore lies below the middle: h = 24 and size 12 give
  // 12 + 4.32 = 16.32.
  const double baseline = h / 2.0 + size * 0.36;
  if (glow == Glow::On) {
    c.GlowText(label, w / 2.0, baseline, size, Hex(0xFFFFFF), Hex(0xFFFFFF));
  } else {
    c.Text(label, w / 2.0, baseline, size, t.text, true, Align::Center);
  }
  return c.Keyed();
}

Bitmap ChosenButton(const Theme& t, int w, int h, const std::string& label) {
  Canvas c(w, h);
  Body(c, t, 0, 0, w, h, Glow::On);
  // The label in the same type as the unchosen button's; the tick goes in
  // the corner, not beside the words.
  const double size = c.FitSize(label, std::min(h * 0.5, 15.0), w - 10);
  // Two pixels lower than in Button, which leaves more room for the tick between y = 3.5 and 10.
  c.GlowText(label, w / 2.0, h / 2.0 + size * 0.36 + 2, size, Hex(0xFFFFFF), Hex(0xFFFFFF));
  cairo_t* cr = c.cr();
  cairo_move_to(cr, w - 16.5, 6.5);
  cairo_line_to(cr, w - 13.0, 10.0);
  cairo_line_to(cr, w - 7.0, 3.5);
  c.Colour(Hex(0xFFFFFF));
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  return c.Keyed();
}

Bitmap ArrowButton(const Theme& t, int w, int h, bool left, Glow glow) {
  Canvas c(w, h);
  Body(c, t, 0, 0, w, h, glow);
  cairo_t* cr = c.cr();
  const double cx = w / 2.0, cy = h / 2.0, s = std::min(w, h) * 0.28;
  const double dir = left ? -1 : 1;
  // The tip lies s from the middle and the back edge 0.8 s on the other side; dir mirrors both. At
  // 50 x 50, s is 14 and a left arrow runs from x = 11 to 36.2.
  cairo_move_to(cr, cx + dir * s, cy);
  cairo_line_to(cr, cx - dir * s * 0.8, cy - s);
  cairo_line_to(cr, cx - dir * s * 0.8, cy + s);
  cairo_close_path(cr);
  c.Colour(glow == Glow::On ? Hex(0xFFFFFF) : t.text);
  cairo_fill(cr);
  return c.Keyed();
}

Bitmap DiceButton(const Theme& t, Glow glow) {
  Canvas c(58, 52);
  Body(c, t, 0, 0, 58, 52, glow);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 2; ++i) {
    cairo_save(cr);
    // Moving the origin to the die's centre makes it turn about itself. The tilted squares end
    // near x = 28.7 and begin near 29, so they just clear each other.
    cairo_translate(cr, 19 + 20 * i, 20);
    cairo_rotate(cr, i ? 0.3 : -0.25);
    c.RoundRect(-8, -8, 16, 16, 3);
    c.Colour(Hex(0xF4F6FF));
    cairo_fill_preserve(cr);
    c.Colour(Hex(0x05060C));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const int pips = i ? 5 : 3;
    // The order matters: the first three entries form the diagonal of a three, and all five form a
    // five.
    const double pos[5][2] = {{-4, -4}, {4, 4}, {0, 0}, {4, -4}, {-4, 4}};
    for (int p = 0; p < pips; ++p) {
      cairo_arc(cr, pos[p][0], pos[p][1], 1.6, 0, 2 * M_PI);
      c.Colour(Hex(0x101828));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  if (glow == Glow::On) {
    c.GlowText("ROLL", 29, 46, 11, Hex(0xFFFFFF), Hex(0xFFFFFF));
  } else {
    c.Text("ROLL", 29, 46, 11, t.text, true, Align::Center);
  }
  return c.Keyed();
}

Bitmap OkButton(const Theme& t, Glow glow) {
  Canvas c(44, 44);
  cairo_t* cr = c.cr();
  cairo_arc(cr, 22, 22, 21, 0, 2 * M_PI);
  c.Colour(Hex(0x05060C));
  cairo_fill(cr);
  cairo_arc(cr, 22, 22, 19.5, 0, 2 * M_PI);
  // A fixed green, not the theme's accent, so this button looks alike in different skins.
  const Rgb green = Hex(0x3CD070);
  if (glow == Glow::On) {
    c.VerticalGradient(2, 42, Hex(0xC8FFD8), green);
  } else {
    c.VerticalGradient(2, 42, Mix(green, Hex(0x101820), 0.3), Scale(green, 0.4));
  }
  cairo_fill_preserve(cr);
  c.Colour(glow == Glow::On ? Hex(0xFFFFFF) : green);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  c.GlowText("OK", 22, 27.5, 14, Hex(0xFFFFFF), glow == Glow::On ? Hex(0xFFFFFF) : green);
  (void)t;
  return c.Keyed();
}

Bitmap MarkerArrow(const Theme& t) {
  Canvas c(18, 18);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 3, 2);
  cairo_line_to(cr, 16, 9);
  cairo_line_to(cr, 3, 16);
  cairo_close_path(cr);
  c.VerticalGradient(2, 16, Hex(0xFFFFFF), t.accent);
  cairo_fill_preserve(cr);
  c.Colour(Hex(0x05060C));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  return c.Keyed();
}

}  // namespace kelvaro::skingen

/*
 * Draws shapes, glows and text through cairo on an ARGB32 image, and turns the result into plain
 * RGB bitmaps, with or without a transparent key colour. Drawing calls share one cairo context, so
 * the source colour, font and path that one call leaves behind are still there for the next.
 * Pixels in the image are premultiplied by alpha, which the code that reads or writes them
 * directly has to respect. The random numbers and noise at the end use integer arithmetic from a
 * seed, so a seed gives the same pattern again.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelvaro::skingen {

// Takes 0xRRGGBB: 0xFFB040 gives 1.0, about 0.69 and about 0.25.
Rgb Hex(std::uint32_t c) {
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}
// t is not clamped: 0 gives a, 1 gives b, and values outside that range go beyond the two colours.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// A factor above 1 brightens, and the clamp stops at full: 0.9 * 1.2 becomes 1.0, not 1.08.
// Channels that hit the limit shift the hue.
Rgb Scale(Rgb c, double k) {
  return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0),
          std::clamp(c.b * k, 0.0, 1.0)};
}

// cr_ is created from surface_, so the class has to declare surface_ first. A new image starts
// fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // Fixed font rendering so every build writes the same pixels.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  // Unrounded advances, so text widths follow the font size smoothly.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::Colour(Rgb c, double alpha) {
  cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
}

void Canvas::Fill(Rgb c) {
  Colour(c);
  cairo_paint(cr_);
}

// Only lays down the path; the caller fills or strokes it. The radius is held to half the shorter
// side, so a 40 by 10 box asked for 8 gets 5 and its corners do not overlap.
void Canvas::RoundRect(double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo would draw a line from the current point to the first corner.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

// Sets the source without painting. Above y0 and below y1 the end colours continue. The context
// keeps its own reference, so the pattern can be released here.
void Canvas::VerticalGradient(double y0, double y1, Rgb top, Rgb bottom, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr_, p);
  cairo_pattern_destroy(p);
}

// Falls off quickly near the middle and slowly outside: alpha 0.5 at the centre is 0.175 at 40% of
// the radius and 0 at the rim. The gradient stays set as the source, so pick a colour again before
// drawing something else.
void Canvas::Glow(double x, double y, double r, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr_, p);
  cairo_arc(cr_, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr_);
  cairo_pattern_destroy(p);
}

namespace {
void SelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}
}  // namespace

// Returns the advance, which counts trailing spaces, not the width of the inked pixels. It also
// leaves the font selected, and Text and GlowText rely on that.
double Canvas::TextWidth(std::string_view text, double size, bool bold) {
  SelectFont(cr_, size, bold);
  cairo_text_extents_t e;
  // cairo needs a terminating zero, which a string_view does not promise.
  const std::string s(text);
  cairo_text_extents(cr_, s.c_str(), &e);
  return e.x_advance;
}

// Shrinks in steps of 0.5 until the text fits, but takes no step from size 6 or below, so a very
// long text can still come out wider than maxWidth.
double Canvas::FitSize(std::string_view text, double size, double maxWidth, bool bold) {
  while (size > 6 && TextWidth(text, size, bold) > maxWidth) size -= 0.5;
  return size;
}

// y is the baseline, and x is the left edge, middle or right edge, depending on `align`.
void Canvas::Text(std::string_view text, double x, double y, double size, Rgb c, bool bold,
                  Align align) {
  const double w = TextWidth(text, size, bold);
  if (align == Align::Center) x -= w / 2;
  if (align == Align::Right) x -= w;
  const std::string s(text);
  Colour(c);
  cairo_move_to(cr_, x, y);
  cairo_show_text(cr_, s.c_str());
}

// Paints from back to front: a wide faint stroke, a narrower stronger one, a dark outline, then
// the letters. Size 20 gives glow strokes of 9 and 5.6 around the limit of 6, hence alpha 0.18 and
// then 0.35. The text is measured in bold, so it is also drawn in bold.
void Canvas::GlowText(std::string_view text, double x, double y, double size, Rgb c, Rgb glow,
                      Align align) {
  const double w = TextWidth(text, size, true);
  if (align == Align::Center) x -= w / 2;
  if (align == Align::Right) x -= w;
  const std::string s(text);
  cairo_save(cr_);
  for (double width : {size * 0.45, size * 0.28}) {
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, s.c_str());
    Colour(glow, width > size * 0.3 ? 0.18 : 0.35);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
  }
  cairo_move_to(cr_, x, y);
  cairo_text_path(cr_, s.c_str());
  Colour(Hex(0x05060C), 0.9);
  cairo_set_line_width(cr_, std::max(1.5, size * 0.1));
  // Keeps the path so that the fill below can use it and cover the inner half of the outline.
  cairo_stroke_preserve(cr_);
  Colour(c);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

// Makes transparency all or nothing: alpha below 128 becomes the key colour, and the rest is
// blended with the matte to full opacity. Edges therefore look right only on a background close to
// the matte.
Bitmap Canvas::Keyed(Rgb matte) const {
  cairo_surface_flush(surface_);
  Bitmap b;
  b.width = width_;
  b.height = height_;
  b.pixels.resize(static_cast<std::size_t>(width_) * height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const int mr = static_cast<int>(matte.r * 255), mg = static_cast<int>(matte.g * 255),
            mb = static_cast<int>(matte.b * 255);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];
      const int a = p >> 24;
      std::uint32_t out = kKey;
      if (a >= 128) {
        // Premultiplied colour over the matte.
        const int r = ((p >> 16) & 0xFF) + mr * (255 - a) / 255;
        // The canvas part already carries its alpha, so only the matte is weighted. A green of 128
        // at alpha 128 over a matte of 255 gives 128 + 127 = 255.
        const int g = ((p >> 8) & 0xFF) + mg * (255 - a) / 255;
        const int bl = (p & 0xFF) + mb * (255 - a) / 255;
        out = (std::min(r, 255) << 16) | (std::min(g, 255) << 8) | std::min(bl, 255);
        if (out == kKey) out = 0xFE00FE;  // never the key by accident
      }
      b.pixels[static_cast<std::size_t>(y) * width_ + x] = out;
    }
  }
  return b;
}

// Drops alpha without blending. As the colours are premultiplied, the result looks as if drawn
// over black: half-transparent white, 0x80808080, becomes 0x808080.
Bitmap Canvas::Opaque() const {
  cairo_surface_flush(surface_);
  Bitmap b;
  b.width = width_;
  b.height = height_;
  b.pixels.resize(static_cast<std::size_t>(width_) * height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      b.pixels[static_cast<std::size_t>(y) * width_ + x] = row[x] & 0xFFFFFF;
    }
  }
  return b;
}

// x and y go through the current transform, so a caller can scale or turn the picture with the
// context.
void Canvas::Blit(const Canvas& src, double x, double y, double alpha) {
  cairo_surface_flush(src.surface_);
  cairo_set_source_surface(cr_, src.surface_, x, y);
  cairo_paint_with_alpha(cr_, alpha);
}

void Canvas::BlitBitmap(const Bitmap& b, double x, double y, bool keyed) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.width, b.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int yy = 0; yy < b.height; ++yy) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + yy * stride);
    for (int xx = 0; xx < b.width; ++xx) {
      const std::uint32_t p = b.at(xx, yy);
      // Key pixels become zero, which is fully transparent; others get alpha 255, where
      // premultiplied and plain colour are the same.
      row[xx] = (keyed && p == kKey) ? 0 : (0xFF000000u | p);
    }
  }
  // Tells cairo that the pixels were changed behind its back, so it does not draw from an older
  // copy.
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr_, s, x, y);
  cairo_paint(cr_);
  cairo_surface_destroy(s);
}

// A PCG generator: a 64-bit linear step that wraps on overflow, then a 32-bit result rotated by
// the top five bits of the state. The mask with 31 matters when rot is 0, as a shift by 32 would
// be undefined.
std::uint32_t Random::Next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  auto x = static_cast<std::uint32_t>(((state_ >> 18) ^ state_) >> 27);
  const auto rot = static_cast<std::uint32_t>(state_ >> 59);
  return (x >> rot) | (x << ((32 - rot) & 31));
}

// Hashes a grid point to a number from 0 to 1, both included. Nothing is stored, so a point has
// the same value in whatever order it is asked for. The unsigned casts let negative coordinates
// wrap in a defined way.
double Noise::Lattice(int x, int y, int z) const {
  std::uint32_t h = seed_ ^ (static_cast<std::uint32_t>(x) * 0x8DA6B343u) ^
                    (static_cast<std::uint32_t>(y) * 0xD8163841u) ^
                    (static_cast<std::uint32_t>(z) * 0xCB1AB31Fu);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / 16777215.0;
}

// Blends the eight corners of the surrounding cell along x, then y, then z. floor keeps the
// fraction positive below zero: -0.25 lies in cell -1 at 0.75, which smooth turns into about 0.84.
// The smoothed weights flatten out at cell borders, so no creases show there.
double Noise::Value3(double x, double y, double z) const {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y)),
            z0 = static_cast<int>(std::floor(z));
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double fx = smooth(x - x0), fy = smooth(y - y0), fz = smooth(z - z0);
  double c[2][2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) c[i][j][k] = Lattice(x0 + i, y0 + j, z0 + k);
  auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
  const double x00 = lerp(c[0][0][0], c[1][0][0], fx), x10 = lerp(c[0][1][0], c[1][1][0], fx),
               x01 = lerp(c[0][0][1], c[1][0][1], fx), x11 = lerp(c[0][1][1], c[1][1][1], fx);
  return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

double Noise::Fbm3(double x, double y, double z, int octaves) const {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Value3(x, y, z);
    norm += amp;
    // The odd factor and the offsets keep the grids of successive octaves from lining up.
    x = x * 2.03 + 17.1;
    y = y * 2.03 + 9.7;
    z = z * 2.03 + 3.3;
    amp *= 0.5;
  }
  return sum / norm;
}

}  // namespace kelvaro::skingen

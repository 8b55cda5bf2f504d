// The board squares: planet spheres that turn over many patterns, and the
// icons of the special squares.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace kelvaro::skingen {

// Builds the board squares in two ways on the same dark tile with a coloured edge. Planet squares
// become a vertical strip of frames: for each frame the tile is painted, then a sphere is computed
// pixel by pixel at the next angle and blended into it. Special squares look up an edge colour and
// perhaps a caption, then draw a vector icon made on a 40-unit grid. The order is back to front
// throughout, and the sphere writes straight into the surface's memory, so cairo has to be told
// before and after.
void SquareTile(Canvas& c, double x, double y, Rgb edge) {
  cairo_t* cr = c.cr();
  c.RoundRect(x + 1.5, y + 1.5, 57, 57, 9);
  // The small circle sits 6 pixels above the centre of the large one, which puts the lighter spot
  // high in the tile. The outer radius of 42 goes past the corners, about 40.3 away.
  cairo_pattern_t* p = cairo_pattern_create_radial(x + 30, y + 24, 4, x + 30, y + 30, 42);
  const Rgb inner = Mix(Hex(0x10162A), edge, 0.12);
  cairo_pattern_add_color_stop_rgb(p, 0, inner.r, inner.g, inner.b);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.025, 0.05);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  c.Colour(edge, 0.95);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  c.RoundRect(x + 3.5, y + 3.5, 53, 53, 7);
  c.Colour(Hex(0xFFFFFF), 0.08);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void DrawPlanet(Canvas& c, const Theme& t, int group, double cx, double cy, double radius,
                double turn) {
  const PlanetStyle& s = t.groups[static_cast<std::size_t>(group - 1)];
  // The seed depends only on theme and group, so every frame samples the same surface and the
  // pattern moves without flickering.
  const Noise noise(t.seed * 977u + static_cast<std::uint32_t>(group) * 131u);
  cairo_t* cr = c.cr();
  // The ring is drawn in two halves, the back one before the sphere and the front one after it, so
  // that the planet seems to sit inside. With y growing downwards, 0 to pi is the lower half,
  // which is the front.
  auto ring = [&](bool front) {
    if (!s.ringed) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.0, 0.3);
    cairo_new_path(cr);
    if (front) {
      cairo_arc(cr, 0, 0, radius * 1.55, 0, M_PI);
    } else {
      cairo_arc(cr, 0, 0, radius * 1.55, M_PI, 2 * M_PI);
    }
    // Back to the normal scale before the stroke; otherwise the line would be flattened along with
    // the ellipse.
    cairo_restore(cr);
    c.Colour(Mix(s.light, Hex(0xFFFFFF), 0.3), 0.85);
    cairo_set_line_width(cr, radius * 0.16);
    cairo_stroke(cr);
  };
  ring(false);

  // The sphere, pixel by pixel with 3 x 3 samples, lit from the upper left.
  cairo_surface_flush(c.surface());
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  // Rows are stepped by the stride in bytes, because cairo may pad them beyond the width.
  const int stride = cairo_image_surface_get_stride(c.surface());
  // The light direction has a length of almost exactly 1, so its product with a surface normal is
  // the cosine of the angle between them. Negative x and y mean left and up.
  const double lx = -0.55, ly = -0.6, lz = 0.58;
  const double tilt = 0.35, ct = std::cos(tilt), st = std::sin(tilt);
  const double angle = turn * 2 * M_PI;
  // The box is two pixels larger than the sphere on each side so that rounding to whole pixels
  // cuts nothing off.
  for (int py = static_cast<int>(cy - radius - 2); py <= static_cast<int>(cy + radius + 2); ++py) {
    for (int px = static_cast<int>(cx - radius - 2); px <= static_cast<int>(cx + radius + 2);
         ++px) {
      // Keeps the direct memory access inside the canvas, which cairo's own clipping does not
      // cover.
      if (px < 0 || py < 0 || px >= c.width() || py >= c.height()) continue;
      double r = 0, g = 0, b = 0, cover = 0;
      for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 3; ++sx) {
          // Samples lie at 1/6, 1/2 and 5/6 of the pixel and are measured in radii from the
          // centre, so the sphere becomes a unit sphere.
          const double x = (px + (sx + 0.5) / 3 - cx) / radius;
          const double y = (py + (sy + 0.5) / 3 - cy) / radius;
          const double d = x * x + y * y;
          // Samples off the disc add neither colour nor cover, and skipping them keeps the square
          // root below from going negative.
          if (d > 1) continue;
          const double z = std::sqrt(1 - d);
          // Into the planet's own frame: undo the axis tilt, then turn.
          const double x1 = x * ct + y * st, y1 = -x * st + y * ct;
          // Only the point used for the noise is turned; the lighting further down uses the
          // unturned x, y and z, so the light stays put while the surface passes under it. At turn
          // 0.25, x2 is z and z2 is -x1.
          const double x2 = x1 * std::cos(angle) + z * std::sin(angle);
          const double z2 = -x1 * std::sin(angle) + z * std::cos(angle);
          double v;
          if (s.banded) {
            // The sine of the height makes the stripes, nearly three from pole to pole since y1 *
            // 9 spans 18 radians. Noise shifts the phase so that their edges waver.
            v = 0.5 +
                0.5 * std::sin(y1 * 9 + 2.5 * (noise.Fbm3(x2 * 2, y1 * 2, z2 * 2, 4) - 0.5) * 3);
            // The finer noise changes faster with height than around the planet, which draws it
            // out into streaks along the bands.
            v = 0.6 * v + 0.4 * noise.Fbm3(x2 * 3, y1 * 8, z2 * 3, 3);
          } else {
            v = noise.Fbm3(x2 * 2.2 + 5, y1 * 2.2, z2 * 2.2, 5);
            // Stretches the middle of the noise into clear light and dark areas: 0.42 and below
            // become 0, 0.7325 and above become 1, and 0.6 becomes 0.576.
            v = std::clamp((v - 0.42) * 3.2, 0.0, 1.0);
          }
          Rgb col = Mix(s.dark, s.light, v);
          const double lambert = std::max(0.0, x * lx + y * ly + z * lz);
          // The 0.12 keeps the night side from going black. Full light gives 1.07, and the sums
          // below cap the colour.
          const double light = 0.12 + 0.95 * lambert;
          // Zero at the centre, where z is 1, and 0.9 at the edge, where z is 0; at z = 0.5 it is
          // still only about 0.11, so the haze hugs the outline.
          const double rim = std::pow(1 - z, 3) * 0.9;
          // The haze is stronger on the lit side, and at the brightest edge the weight can just
          // pass 1, hence the cap.
          col = Mix(Scale(col, light), s.atmosphere, std::min(1.0, rim * (0.3 + lambert)));
          // The high power leaves a small highlight: a lambert of 0.9 adds under 0.03, against
          // 0.35 at 1.
          const double specular = std::pow(std::max(0.0, lambert), 24) * 0.35;
          // Capped per sample, so one very bright sample cannot outweigh its neighbours in the
          // average. It also means a colour sum cannot exceed cover.
          r += std::min(1.0, col.r + specular);
          g += std::min(1.0, col.g + specular);
          b += std::min(1.0, col.b + specular);
          cover += 1;
        }
      }
      if (cover == 0) continue;
      // The offset is in bytes up to the row and in whole 32-bit pixels from there on.
      auto* pix = reinterpret_cast<std::uint32_t*>(data + py * stride) + px;
      const double a = cover / 9;
      // Over whatever is there (premultiplied).
      const std::uint32_t old = *pix;
      // The sum divided by 9 already carries the coverage, so it is not multiplied by a again.
      // Three samples of 0.6 over an old 0.3 give 0.2 + 0.3 * 2/3 = 0.4, stored as 102. The result
      // stays at or below 255, so a channel cannot spill into the next one when shifted.
      auto chan = [&](double v, int shift) {
        const double o = ((old >> shift) & 0xFF) / 255.0;
        return static_cast<std::uint32_t>(std::lround((v / 9 + o * (1 - a)) * 255)) << shift;
      };
      const double oa = (old >> 24) / 255.0;
      const auto na = static_cast<std::uint32_t>(std::lround((a + oa * (1 - a)) * 255));
      *pix = (na << 24) | chan(r, 16) | chan(g, 8) | chan(b, 0);
    }
  }
  // Tells cairo that the pixels changed behind its back; drawing over them without this could work
  // from stale contents.
  cairo_surface_mark_dirty(c.surface());
  // Thin glowing atmosphere.
  cairo_arc(cr, cx, cy, radius + 0.8, 0, 2 * M_PI);
  c.Colour(s.atmosphere, 0.35);
  // At 1.6 wide and centred 0.8 outside the sphere, the line begins exactly at its edge.
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  ring(true);
}

Bitmap PlanetStrip(const Theme& t, int group) {
  Canvas c(60, 60 * kPlanetFrames);
  const Rgb edge = t.groups[static_cast<std::size_t>(group - 1)].light;
  for (int f = 0; f < kPlanetFrames; ++f) {
    // Frames are stacked downwards, 60 pixels each, and the tile is repainted in every one because
    // the sphere blends with what lies under it.
    SquareTile(c, 0, 60.0 * f, edge);
    // A ring reaches 1.55 radii: 15.5 gives about 24 pixels, while 18.5 would give almost 29 and
    // run into the tile's edge.
    const double radius = t.groups[static_cast<std::size_t>(group - 1)].ringed ? 15.5 : 18.5;
    // The last frame stops one step short of a full turn, so going back to the first frame
    // continues the rotation without a repeat.
    DrawPlanet(c, t, group, 30, 60.0 * f + 29, radius, static_cast<double>(f) / kPlanetFrames);
  }
  return c.Keyed();
}

namespace {

// Only adds the outline to the current path; the caller fills it. The path must be empty
// beforehand, or the first corner would be joined to the previous point.
void Star(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = (i % 2) ? r * 0.45 : r;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace

void DrawIcon(Canvas& c, Icon icon, double cx, double cy, double size, const Theme& t) {
  cairo_t* cr = c.cr();
  const double s = size / 40.0;  // drawn on a 40-unit grid
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Strokes the current path and uses it up, so the fill before it has to be one that preserves
  // the path.
  auto outline = [&](double w = 1.6) {
    c.Colour(Hex(0x05060C), 0.9);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
  };
  switch (icon) {
    case Icon::Start: {
      c.Glow(0, 4, 18, Hex(0x7CFF9A), 0.5);
      cairo_move_to(cr, -14, -4);
      cairo_line_to(cr, 2, -4);
      cairo_line_to(cr, 2, -13);
      cairo_line_to(cr, 16, 2);
      cairo_line_to(cr, 2, 17);
      cairo_line_to(cr, 2, 8);
      cairo_line_to(cr, -14, 8);
      cairo_close_path(cr);
      c.VerticalGradient(-13, 17, Hex(0xB8FFC8), Hex(0x1E9A48));
      cairo_fill_preserve(cr);
      outline();
      break;
    }
    case Icon::News: {
      // A broadcast satellite with its signal.
      cairo_save(cr);
      cairo_rotate(cr, -0.5);
      cairo_rectangle(cr, -18, -4, 11, 8);
      cairo_rectangle(cr, 7, -4, 11, 8);
      c.Colour(Hex(0x3A78D8));
      cairo_fill_preserve(cr);
      outline(1.2);
      for (double x : {-14.5, -11.0, 10.5, 14.0}) {
        cairo_move_to(cr, x, -4);
        cairo_line_to(cr, x, 4);
      }
      c.Colour(Hex(0x9CC8FF), 0.8);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      cairo_rectangle(cr, -6, -6, 12, 12);
      c.VerticalGradient(-6, 6, Hex(0xF0F0F0), Hex(0x8890A0));
      cairo_fill_preserve(cr);
      outline(1.2);
      // The tilt ends here, so the signal arcs are not turned with the satellite.
      cairo_restore(cr);
      for (int i = 1; i <= 3; ++i) {
        // Radii 7, 11 and 15, fading from 0.78 to 0.34. Each arc is stroked inside the loop;
        // collected in one path they would be joined by lines.
        cairo_arc(cr, 4, -6, 4.0 * i + 3, -1.2, -0.2);
        c.Colour(Hex(0xFFE066), 1.0 - i * 0.22);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
      break;
    }
    case Icon::Alien: {
      c.Glow(0, 0, 20, Hex(0x7CFF6A), 0.35);
      cairo_save(cr);
      cairo_scale(cr, 1.0, 1.2);
      cairo_arc(cr, 0, -1, 13, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, -13, -4);
      cairo_curve_to(cr, -14, -22, 14, -22, 13, -4);
      cairo_curve_to(cr, 12, 6, 4, 16, 0, 17);
      cairo_curve_to(cr, -4, 16, -12, 6, -13, -4);
      // The curve peaks near y = -17.5, well short of its control points at -22, so the gradient
      // starts at -18.
      c.VerticalGradient(-18, 17, Hex(0xB8FF9A), Hex(0x2E9A2A));
      cairo_fill_preserve(cr);
      outline();
      for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, side * 5.5, 0);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
        cairo_restore(cr);
        c.Colour(Hex(0x06080A));
        cairo_fill(cr);
      }
      break;
    }
    case Icon::Pirates: {
      // Skull over crossed blades.
      for (int side : {-1, 1}) {
        cairo_move_to(cr, -15 * side, -12);
        cairo_line_to(cr, 15 * side, 14);
        c.Colour(Hex(0xC8D0DC));
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
      }
      // Skull and jaw are one path, so one gradient runs across both. They wind the same way, and
      // the overlap stays filled.
      cairo_arc(cr, 0, -3, 10, 0, 2 * M_PI);
      cairo_rectangle(cr, -6, 3, 12, 8);
      c.VerticalGradient(-13, 11, Hex(0xFFFFFF), Hex(0xB8B8C8));
      cairo_fill(cr);
      for (int side : {-1, 1}) {
        cairo_arc(cr, side * 4, -3, 3, 0, 2 * M_PI);
        c.Colour(Hex(0xC81E1E));
        cairo_fill(cr);
      }
      for (double x : {-3.0, 0.0, 3.0}) {
        cairo_move_to(cr, x, 6);
        cairo_line_to(cr, x, 11);
      }
      c.Colour(Hex(0x202028));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      break;
    }
    case Icon::Hospital: {
      cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
      c.VerticalGradient(-17, 17, Hex(0xFFFFFF), Hex(0xB8C4D8));
      cairo_fill_preserve(cr);
      outline();
      cairo_rectangle(cr, -4, -12, 8, 24);
      cairo_rectangle(cr, -12, -4, 24, 8);
      c.Colour(Hex(0xE02828));
      cairo_fill(cr);
      break;
    }
    case Icon::Treasure: {
      c.Glow(0, -4, 20, Hex(0xFFD040), 0.5);
      c.RoundRect(-15, -4, 30, 18, 2);
      c.VerticalGradient(-4, 14, Hex(0xB8742A), Hex(0x5A3210));
      cairo_fill_preserve(cr);
      outline();
      cairo_move_to(cr, -15, -4);
      cairo_curve_to(cr, -15, -16, 15, -16, 15, -4);
      cairo_close_path(cr);
      c.VerticalGradient(-14, -4, Hex(0xD08A3A), Hex(0x7A4818));
      cairo_fill_preserve(cr);
      outline();
      cairo_rectangle(cr, -15, -1, 30, 3);
      c.Colour(Hex(0xFFD040));
      cairo_fill(cr);
      cairo_rectangle(cr, -2.5, -3, 5, 7);
      c.Colour(Hex(0xFFE680));
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i) {
        // The middle star hangs 3 units lower: x = -8, 0 and 8 with y = -15, -12 and -15.
        Star(cr, -8 + 8 * i, -15 + (i % 2) * 3, 3);
        c.Colour(Hex(0xFFFFFF), 0.9);
        cairo_fill(cr);
      }
      break;
    }
    case Icon::Ship: {
      // The prison cruiser: a dark hull with a barred window and warning lights.
      cairo_move_to(cr, -18, 4);
      cairo_line_to(cr, -10, -8);
      cairo_line_to(cr, 12, -8);
      cairo_line_to(cr, 19, 2);
      cairo_line_to(cr, 12, 10);
      cairo_line_to(cr, -12, 10);
      cairo_close_path(cr);
      c.VerticalGradient(-8, 10, Hex(0x8A94A8), Hex(0x2A3040));
      cairo_fill_preserve(cr);
      outline();
      c.RoundRect(-7, -5, 14, 9, 2);
      c.Colour(Hex(0xFFB020));
      cairo_fill(cr);
      // The bars span exactly the window's height, from -5 to 4.
      for (double x : {-3.5, 0.0, 3.5}) {
        cairo_move_to(cr, x, -5);
        cairo_line_to(cr, x, 4);
      }
      c.Colour(Hex(0x101010));
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      c.Glow(-9, -10, 6, Hex(0xFF3030), 0.9);
      c.Glow(9, -10, 6, Hex(0x3080FF), 0.9);
      break;
    }
    case Icon::Starport: {
      // A ring station round a bright hub.
      cairo_save(cr);
      cairo_scale(cr, 1.0, 0.5);
      cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
      cairo_restore(cr);
      c.Colour(Hex(0xC8D4E8));
      cairo_set_line_width(cr, 4.5);
      // The ring is stroked twice along one path: 4.5 wide in light, then 1.5 in dark, which
      // leaves a light band of 1.5 on each side.
      cairo_stroke_preserve(cr);
      c.Colour(Hex(0x4A5A78));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      cairo_rectangle(cr, -2, -16, 4, 32);
      c.Colour(Hex(0x9AA8C0));
      cairo_fill(cr);
      cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
      c.VerticalGradient(-6, 6, Hex(0xFFFFFF), Hex(0x6A7AA0));
      cairo_fill_preserve(cr);
      outline(1.2);
      // This lamp is the only part of the icons that takes its colour from the theme.
      c.Glow(0, -16, 5, t.accent, 1.0);
      c.Glow(0, 16, 5, Hex(0xFF5050), 1.0);
      break;
    }
    case Icon::Gem: {
      c.Glow(0, 0, 20, Hex(0x40E0FF), 0.45);
      const double top = -13, mid = -5, bottom = 16;
      cairo_move_to(cr, -15, mid);
      cairo_line_to(cr, -8, top);
      cairo_line_to(cr, 8, top);
      cairo_line_to(cr, 15, mid);
      cairo_line_to(cr, 0, bottom);
      cairo_close_path(cr);
      c.VerticalGradient(top, bottom, Hex(0xB8F4FF), Hex(0x1878C8));
      cairo_fill_preserve(cr);
      outline();
      cairo_move_to(cr, -15, mid);
      cairo_line_to(cr, 15, mid);
      // Starts a second line within the same path, so the girdle and the facets share one stroke.
      cairo_move_to(cr, -8, top);
      cairo_line_to(cr, -4, mid);
      cairo_line_to(cr, 0, bottom);
      cairo_line_to(cr, 4, mid);
      cairo_line_to(cr, 8, top);
      c.Colour(Hex(0xFFFFFF), 0.6);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      break;
    }
    case Icon::Toy: {
      // A little wind-up robot.
      c.RoundRect(-9, -16, 18, 13, 3);
      c.VerticalGradient(-16, -3, Hex(0xFFD860), Hex(0xD08A10));
      cairo_fill_preserve(cr);
      outline(1.2);
      for (int side : {-1, 1}) {
        cairo_arc(cr, side * 4, -10, 2.4, 0, 2 * M_PI);
        c.Colour(Hex(0x30E0FF));
        cairo_fill(cr);
      }
      cairo_move_to(cr, 0, -16);
      cairo_line_to(cr, 0, -20);
      c.Colour(Hex(0xE8E8E8));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      cairo_arc(cr, 0, -20.5, 2, 0, 2 * M_PI);
      c.Colour(Hex(0xFF4040));
      cairo_fill(cr);
      c.RoundRect(-11, -2, 22, 15, 3);
      c.VerticalGradient(-2, 13, Hex(0xFF7A7A), Hex(0xB02020));
      cairo_fill_preserve(cr);
      outline(1.2);
      c.RoundRect(-5, 1, 10, 6, 1);
      c.Colour(Hex(0xFFE680));
      cairo_fill(cr);
      for (int side : {-1, 1}) {
        // The legs start at y = 13, where the body ends, and cover x = -8.5 to -3.5 and its mirror
        // image.
        cairo_rectangle(cr, side * 6 - 2.5, 13, 5, 5);
        c.Colour(Hex(0x707890));
        cairo_fill(cr);
      }
      cairo_move_to(cr, 11, 5);
      cairo_line_to(cr, 16, 5);
      cairo_move_to(cr, 16, 1);
      cairo_line_to(cr, 16, 9);
      c.Colour(Hex(0xE8E8E8));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      break;
    }
  }
  // Undoes the move, the scale and the line styles, so the caller's drawing is not affected.
  cairo_restore(cr);
}

Bitmap SpecialSquare(const Theme& t, Icon icon) {
  struct Look {
    Icon icon;
    std::uint32_t edge;
    const char* caption;
  };
  // A null caption is a valid entry and selects the layout without text.
  static const Look looks[] = {
      {Icon::Start, 0x5CE88A, "START"},       {Icon::News, 0xFFD040, "NEWS"},
      {Icon::Alien, 0x7CFF6A, "ALIEN"},       {Icon::Pirates, 0xE04848, "PIRATES"},
      {Icon::Hospital, 0xF0F0F0, "HOSPITAL"}, {Icon::Treasure, 0xFFC030, "VAULT"},
      {Icon::Ship, 0xFF8A30, "PRISON"},       {Icon::Starport, 0x9AB8E8, nullptr},
      {Icon::Gem, 0x40E0FF, nullptr},         {Icon::Toy, 0xFF7A7A, nullptr},
  };
  // The first entry is the fallback for an icon absent from the table: it would lend its edge and
  // caption, while the icon drawn is still the one asked for.
  const Look* look = &looks[0];
  for (const auto& l : looks) {
    if (l.icon == icon) look = &l;
  }
  Canvas c(60, 60);
  SquareTile(c, 0, 0, Hex(look->edge));
  if (look->caption) {
    // With a caption the icon is smaller and higher, 32 units around y = 25, to free the bottom
    // for text; without one it is 36 around y = 29.
    DrawIcon(c, icon, 30, 25, 32, t);
    const double size = c.FitSize(look->caption, 8, 48);
    c.Text(look->caption, 30, 52, size, Hex(look->edge), true, Align::Center);
  } else {
    DrawIcon(c, icon, 30, 29, 36, t);
  }
  return c.Keyed();
}

}  // namespace kelvaro::skingen

/*
 * Paints the start-up picture from a bitmap in the game folder or from formulas. The file is tried
 * first; one that is absent, of another size or throws a std::exception while being read leads on
 * to the drawing. The drawing goes from back to front (sky, stars, far ring, planet, near ring,
 * name) because each layer overwrites what lies under it.
 */
#include "app/splash_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "files/paths.h"
#include "platform/bitmap.h"
#include "platform/draw.h"
#include "platform/image_list.h"

namespace kelvaro {

void DrawSplashPicture(Surface& s) {
  const int w = s.Width(), h = s.Height();
  // Deep space: a blue glow at the top fading to black.
  for (int y = 0; y < h; ++y) {
    // The glow ends at 70% of the height: with h = 300, row 0 has t = 1, row 105 has 0.5 and gives
    // (5, 9, 30), and rows from 210 down are black.
    const double t = std::max(0.0, 1.0 - static_cast<double>(y) / (h * 0.7));
    const Pixel p =
        Rgb565(static_cast<int>(10 * t), static_cast<int>(18 * t), static_cast<int>(60 * t));
    std::fill(s.Row(y), s.Row(y) + w, p);
  }
  // Stars from a fixed sequence, so the picture is the same every run.
  std::uint32_t seed = 0x4B45u;
  const auto next = [&seed] {
    // Unsigned arithmetic wraps at 32 bits. The low bits of such a sequence repeat quickly, so the
    // shift drops them.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < 220; ++i) {
    const int x = static_cast<int>(next() % static_cast<std::uint32_t>(w));
    const int y = static_cast<int>(next() % static_cast<std::uint32_t>(h));
    // v runs from 120 to 255; blue is capped because v + 20 passes 255 from v = 236 on.
    const int v = 120 + static_cast<int>(next() % 136);
    s.Set(x, y, Rgb565(v, v, std::min(255, v + 20)));
    if (v > 240 && x + 1 < w && y + 1 < h) {
      s.Set(x + 1, y, Rgb565(v / 2, v / 2, v / 2));
      s.Set(x, y + 1, Rgb565(v / 2, v / 2, v / 2));
    }
  }
  // A ringed planet lit from the upper left.
  const double cx = w * 0.62, cy = h * 0.42, r = h * 0.27;
  // Draws the pixel if it lies in the band from 0.72 to 1.0 of an ellipse 1.75 r wide and 0.42 r
  // high to each side. `front` picks the rows below the planet's centre, so the two passes share
  // no pixel and the planet can be drawn between them.
  const auto ring = [&](int x, int y, bool front) {
    const double dx = (x - cx) / (r * 1.75), dy = (y - cy) / (r * 0.42);
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < 0.72 || d > 1.0) return false;
    if (front != (y > cy)) return false;
    const int v = static_cast<int>(150 + 90 * std::sin(d * 40));
    s.Set(x, y, Rgb565(v, v * 4 / 5, v * 3 / 5));
    return true;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ring(x, y, false);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x - cx) / r, dy = (y - cy) / r;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1.0) continue;
      // Points outside the disc were skipped, so the root is real: nz is the unit sphere's depth
      // towards the viewer, 1 at the centre and 0 at the rim.
      const double nz = std::sqrt(1.0 - d2);
      const double light = std::clamp(0.15 + 0.85 * (-0.5 * dx - 0.6 * dy + 0.62 * nz), 0.05, 1.0);
      // The stripes scale the light by 0.7 to 1, so k stays at most 1 and the colours below reach
      // at most (110, 160, 240).
      const double band = 0.85 + 0.15 * std::sin(dy * 14 + std::sin(dx * 3) * 2);
      const double k = light * band;
      s.Set(x, y,
            Rgb565(static_cast<int>(90 * k + 20), static_cast<int>(150 * k + 10),
                   static_cast<int>(220 * k + 20)));
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ring(x, y, true);
  }
  // The name, bottom left, on the black of space.
  const int size = s.FontSize;
  s.FontSize = 34;
  s.FontColor = 0x40D0FF;  // warm gold
  s.BrushColor = clBlack;
  WriteText(s, 24, h - 84, "Kelvaro");
  s.FontSize = size;
}

Surface SplashPicture(const std::filesystem::path& appFolder, TextRenderer* text) {
  Surface s(kSplashPictureWidth, kSplashPictureHeight);
  s.Text = text;
  try {
    const std::filesystem::path file = ResolvePath(appFolder, "Data\\Builtin\\splash.bmp");
    if (std::filesystem::exists(file)) {
      const Bitmap bitmap = ReadBmp(ReadWholeFile(file));
      // The size is checked before copying because the loops run over the bitmap's size, not the
      // surface's.
      if (bitmap.width == kSplashPictureWidth && bitmap.height == kSplashPictureHeight) {
        for (int y = 0; y < bitmap.height; ++y) {
          for (int x = 0; x < bitmap.width; ++x) s.Set(x, y, PixelFromRgb(bitmap.at(x, y)));
        }
        return s;
      }
    }
  } catch (const std::exception&) {
    // A damaged picture only costs the splash its look.
  }
  DrawSplashPicture(s);
  return s;
}

}  // namespace kelvaro

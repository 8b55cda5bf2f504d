// A Cairo drawing surface with the few helpers every generated picture uses,
// and its conversion to the game's bitmaps.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

namespace kelvaro::skingen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb Hex(std::uint32_t rrggbb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);

enum class Align { Left, Center, Right };

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Colour(Rgb c, double alpha = 1.0);
  void Fill(Rgb c);
  void RoundRect(double x, double y, double w, double h, double r);
  // A vertical gradient between two colours as the current source.
  void VerticalGradient(double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
  // A soft round glow of colour c and radius r.
  void Glow(double x, double y, double r, Rgb c, double alpha);
  // Text whose box is placed by `align` at x; y is the baseline.
  void Text(std::string_view text, double x, double y, double size, Rgb c, bool bold = true,
            Align align = Align::Left);
  // Text with a dark outline and a soft glow, for titles and labels.
  void GlowText(std::string_view text, double x, double y, double size, Rgb c, Rgb glow,
                Align align = Align::Center);
  double TextWidth(std::string_view text, double size, bool bold = true);
  // Shrinks the size until the text fits maxWidth.
  double FitSize(std::string_view text, double size, double maxWidth, bool bold = true);

  // Pixels with less than half cover become the fuchsia key colour; edges are
  // blended onto `matte` so anti-aliasing survives the key.
  Bitmap Keyed(Rgb matte = Hex(0x080A16)) const;
  // Composited over black.
  Bitmap Opaque() const;
  void Blit(const Canvas& src, double x, double y, double alpha = 1.0);
  void BlitBitmap(const Bitmap& b, double x, double y, bool keyed);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

inline constexpr std::uint32_t kKey = 0xFF00FF;

// Small deterministic noise for stars, nebulae and planet surfaces.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : seed_(seed) {}
  double Value3(double x, double y, double z) const;  // 0..1
  double Fbm3(double x, double y, double z, int octaves) const;
  double Fbm2(double x, double y, int octaves) const { return Fbm3(x, y, 0.5, octaves); }

 private:
  double Lattice(int x, int y, int z) const;
  std::uint32_t seed_;
};

class Random {
 public:
  explicit Random(std::uint64_t seed)
      : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  std::uint32_t Next();
  double Unit() { return Next() / 4294967296.0; }
  double Range(double a, double b) { return a + (b - a) * Unit(); }

 private:
  std::uint64_t state_;
};

}  // namespace kelvaro::skingen

#include "ui/tint.h"

#include <algorithm>
#include <array>

namespace kelvaro {

void TintRect(Surface& s, Rect r, Pixel color, int alpha) {
  r = s.Clip(r);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  s.Drawing(r);
  alpha = std::clamp(alpha, 0, 255);
  const int keep = 255 - alpha;
  const int cr = color >> 11, cg = (color >> 5) & 63, cb = color & 31;
  // Each channel's tinted value, already in its place in the pixel.
  std::array<Pixel, 32> red{}, blue{};
  std::array<Pixel, 64> green{};
  for (int v = 0; v < 32; ++v) {
    red[static_cast<std::size_t>(v)] = static_cast<Pixel>(((v * keep + cr * alpha) / 255) << 11);
    blue[static_cast<std::size_t>(v)] = static_cast<Pixel>((v * keep + cb * alpha) / 255);
  }
  for (int v = 0; v < 64; ++v) {
    green[static_cast<std::size_t>(v)] = static_cast<Pixel>(((v * keep + cg * alpha) / 255) << 5);
  }
  for (int y = r.Top; y < r.Bottom; ++y) {
    Pixel* row = s.DrawRow(y);
    for (int x = r.Left; x < r.Right; ++x) {
      const Pixel p = row[x];
      row[x] = red[p >> 11] | green[(p >> 5) & 63] | blue[p & 31];
    }
  }
}

}  // namespace kelvaro

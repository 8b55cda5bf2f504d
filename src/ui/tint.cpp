#include "ui/tint.h"

#include <algorithm>

namespace kelvaro {

void TintRect(Surface& s, Rect r, Pixel color, int alpha) {
  r = s.Clip(r);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  s.Drawing(r);
  alpha = std::clamp(alpha, 0, 255);
  const int keep = 255 - alpha;
  const int cr = color >> 11, cg = (color >> 5) & 63, cb = color & 31;
  for (int y = r.Top; y < r.Bottom; ++y) {
    Pixel* row = s.DrawRow(y);
    for (int x = r.Left; x < r.Right; ++x) {
      const Pixel p = row[x];
      const int pr = (((p >> 11) * keep) + cr * alpha) / 255;
      const int pg = ((((p >> 5) & 63) * keep) + cg * alpha) / 255;
      const int pb = (((p & 31) * keep) + cb * alpha) / 255;
      row[x] = static_cast<Pixel>((pr << 11) | (pg << 5) | pb);
    }
  }
}

}  // namespace kelvaro

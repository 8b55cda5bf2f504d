#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace kelvaro {

Surface::Surface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

void Surface::Fill(Pixel p) {
  std::fill(pixels_.begin(), pixels_.end(), p);
}

Rect Surface::Clip(Rect r) const {
  return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width_),
          std::min(r.Bottom, height_)};
}

void Surface::FillRect(Rect r, Pixel p) {
  r = Clip(r);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  Pixel* first = Row(r.Top) + r.Left;
  const int n = r.Width();
  for (int x = 0; x < n; ++x) first[x] = p;
  for (int y = r.Top + 1; y < r.Bottom; ++y) {
    std::memcpy(Row(y) + r.Left, first, static_cast<std::size_t>(n) * sizeof(Pixel));
  }
}

}  // namespace kelvaro

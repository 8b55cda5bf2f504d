#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace kelvaro {

void DamageMap::Reset(int width, int height) {
  width_ = width;
  block_ = std::max(16, (width + 63) / 64);
  rows_.assign(static_cast<std::size_t>(std::max(height, 0)), 0);
}

void DamageMap::AddColumns(int y, int x0, int x1) {
  const int b0 = x0 / block_, b1 = (x1 - 1) / block_;
  // Bits b0..b1; a shift of 2 by 63 leaves 0, so b1 = 63 gives all ones.
  const std::uint64_t upTo = (std::uint64_t{2} << b1) - 1;
  rows_[static_cast<std::size_t>(y)] |= upTo & ~((std::uint64_t{1} << b0) - 1);
}

void DamageMap::Add(const Rect& r) {
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  const int b0 = r.Left / block_, b1 = (r.Right - 1) / block_;
  const std::uint64_t bits = ((std::uint64_t{2} << b1) - 1) & ~((std::uint64_t{1} << b0) - 1);
  for (int y = r.Top; y < r.Bottom; ++y) rows_[static_cast<std::size_t>(y)] |= bits;
}

void DamageMap::AddRun(std::size_t at, std::size_t length) {
  if (length == 0 || width_ <= 0) return;
  const auto w = static_cast<std::size_t>(width_);
  const std::size_t end = at + length;  // outside
  const auto y0 = static_cast<int>(at / w), y1 = static_cast<int>((end - 1) / w);
  const auto x0 = static_cast<int>(at % w), x1 = static_cast<int>((end - 1) % w) + 1;
  if (y0 == y1) {
    AddColumns(y0, x0, x1);
    return;
  }
  AddColumns(y0, x0, width_);
  for (int y = y0 + 1; y < y1; ++y) AddColumns(y, 0, width_);
  AddColumns(y1, 0, x1);
}

void DamageMap::Add(const DamageMap& other) {
  if (other.width_ != width_ || other.rows_.size() != rows_.size()) {
    // Not the same grid: every row the other touches, whole.
    for (std::size_t y = 0; y < rows_.size() && y < other.rows_.size(); ++y) {
      if (other.rows_[y] != 0) AddColumns(static_cast<int>(y), 0, width_);
    }
    return;
  }
  for (std::size_t y = 0; y < rows_.size(); ++y) rows_[y] |= other.rows_[y];
}

std::size_t DamageMap::MarkedPixels() const {
  std::size_t n = 0;
  ForEachStretch([&](int, int x0, int x1) { n += static_cast<std::size_t>(x1 - x0); });
  return n;
}

Surface::Surface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

void Surface::Fill(Pixel p) {
  Drawing({0, 0, width_, height_});
  std::fill(pixels_.begin(), pixels_.end(), p);
}

Rect Surface::Clip(Rect r) const {
  return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width_),
          std::min(r.Bottom, height_)};
}

void Surface::FillRect(Rect r, Pixel p) {
  r = Clip(r);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  Drawing(r);
  Pixel* first = DrawRow(r.Top) + r.Left;
  const int n = r.Width();
  for (int x = 0; x < n; ++x) first[x] = p;
  for (int y = r.Top + 1; y < r.Bottom; ++y) {
    std::memcpy(DrawRow(y) + r.Left, first, static_cast<std::size_t>(n) * sizeof(Pixel));
  }
}

void Surface::StartDamage() {
  log_.damage.Reset(width_, height_);
  log_.recording = true;
  log_.untold = false;
}

void Surface::LookedAt() const {
  log_.sinceLook.Reset(width_, height_);
  log_.looked = true;
  log_.sinceLookUntold = false;
}

bool Surface::StopDamage(DamageMap& map) {
  const bool whole = log_.recording && !log_.untold;
  std::swap(map, log_.damage);
  log_.recording = false;
  return whole;
}

}  // namespace kelvaro

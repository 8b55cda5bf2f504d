/*
 * Does the bookkeeping that goes with drawing on a pixel surface, along with the plain fills. A
 * DamageMap notes changed areas as one 64-bit word per row, each bit standing for a block of
 * columns. Text marks remember which boxes show a written text: covering a box trims or drops its
 * mark, recolouring replaces its print, and UnwriteTexts takes texts off a picture again. Fills
 * announce their area before they change pixels, and StartDamage and StopDamage bracket a
 * recording.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace kelvaro {

void DamageMap::Reset(int width, int height) {
  width_ = width;
  // Wide enough that a row never needs more than 64 blocks: width 800 uses 16-pixel blocks and 50
  // bits, width 1920 uses 30-pixel blocks and all 64.
  block_ = std::max(16, (width + 63) / 64);
  rows_.assign(static_cast<std::size_t>(std::max(height, 0)), 0);
}

// x1 lies outside the stretch. Nothing is clipped here, so 0 <= x0 < x1 <= width and a valid row
// are up to the caller.
void DamageMap::AddColumns(int y, int x0, int x1) {
  const int b0 = x0 / block_, b1 = (x1 - 1) / block_;
  // Bits b0..b1; a shift of 2 by 63 leaves 0, so b1 = 63 gives all ones.
  const std::uint64_t upTo = (std::uint64_t{2} << b1) - 1;
  // With 16-pixel blocks, columns 40 to 99 touch blocks 2 to 6: 0x7F without the low 0x03 leaves
  // 0x7C.
  rows_[static_cast<std::size_t>(y)] |= upTo & ~((std::uint64_t{1} << b0) - 1);
}

// Empty rectangles are ignored, but others must already lie inside the map, as rows and columns
// are not checked.
void DamageMap::Add(const Rect& r) {
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  const int b0 = r.Left / block_, b1 = (r.Right - 1) / block_;
  const std::uint64_t bits = ((std::uint64_t{2} << b1) - 1) & ~((std::uint64_t{1} << b0) - 1);
  for (int y = r.Top; y < r.Bottom; ++y) rows_[static_cast<std::size_t>(y)] |= bits;
}

// A run may cross row ends. At width 800, a run of 820 from index 790 marks columns 790 to 799 of
// row 0, all of row 1 and columns 0 to 9 of row 2.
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

// The words can be merged directly only on equal widths, since the width sets how many columns a
// bit stands for.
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

// Without saved pixels the text stood on the plain brush colour. The point is in surface
// coordinates and must lie within `at`.
Pixel TextPrint::Under(int px, int py) const {
  if (under.empty()) return PixelFromColor(brush);
  return under[static_cast<std::size_t>(py - at.Top) * static_cast<std::size_t>(at.Width()) +
               static_cast<std::size_t>(px - at.Left)];
}

// Goes from the newest text to the oldest: a text over its shadow must come off first, so that the
// shadow's own pixels are back to be recognised. A pixel that no longer equals the print was drawn
// over since and is left alone.
void UnwriteTexts(const TextMark* first, const TextMark* last, Pixel* picture, int width,
                  const Rect& area) {
  for (const TextMark* m = last; m != first;) {
    --m;
    const TextPrint& p = *m->print;
    const int x0 = std::max(area.Left, m->box.Left), x1 = std::min(area.Right, m->box.Right);
    const int y0 = std::max(area.Top, m->box.Top), y1 = std::min(area.Bottom, m->box.Bottom);
    for (int y = y0; y < y1; ++y) {
      Pixel* row = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = x0; x < x1; ++x) {
        if (row[x] == p.Drawn(x, y)) row[x] = p.Under(x, y);
      }
    }
  }
}

namespace {

// Texts kept at most; past that the oldest go (and are shown as drawn).
constexpr std::size_t kTextMarkLimit = 256;

bool SamePrint(const TextPrint& a, const TextPrint& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.at == b.at &&
         a.boxed == b.boxed && a.sizePt == b.sizePt && a.font == b.font && a.brush == b.brush &&
         a.text == b.text && a.drawn == b.drawn && a.under == b.under;
}

}  // namespace

// A text written again loses its old mark and goes to the end with its new box, which keeps marks_
// in writing order, oldest first.
void Surface::AddTextMark(const TextMark& mark) {
  if (!KeepTextMarks || !mark.print || mark.box.Width() <= 0 || mark.box.Height() <= 0) return;
  std::erase_if(marks_, [&](const TextMark& m) {
    return m.print == mark.print || SamePrint(*m.print, *mark.print);
  });
  if (marks_.size() >= kTextMarkLimit) marks_.erase(marks_.begin());
  marks_.push_back(mark);
}

void Surface::AddTextMark(std::shared_ptr<const TextPrint> print) {
  if (!print) return;
  // Copied out first, because `print` is moved from in the next statement.
  const Rect box = print->at;
  AddTextMark(TextMark{box, std::move(print)});
}

// A mark stays one rectangle, so it is cut only when the cover spans its full width or height. A
// box over columns 10 to 49, covered at full height up to column 29, keeps 30 to 49; a covered
// corner changes nothing.
void Surface::CoverTextMarks(const Rect& r) {
  std::erase_if(marks_, [&](TextMark& m) {
    Rect& b = m.box;
    if (r.Left >= b.Right || r.Right <= b.Left || r.Top >= b.Bottom || r.Bottom <= b.Top) {
      return false;
    }
    const bool acrossX = r.Left <= b.Left && r.Right >= b.Right;
    const bool acrossY = r.Top <= b.Top && r.Bottom >= b.Bottom;
    if (acrossX && acrossY) return true;
    // Cut off at a side; a cover in the middle leaves the box as it is
    // (the pixels it changed no longer show the text anyway).
    if (acrossY) {
      if (r.Left <= b.Left)
        b.Left = r.Right;
      else if (r.Right >= b.Right)
        b.Right = r.Left;
    } else if (acrossX) {
      if (r.Top <= b.Top)
        b.Top = r.Bottom;
      else if (r.Bottom >= b.Bottom)
        b.Bottom = r.Top;
    }
    return b.Width() <= 0 || b.Height() <= 0;
  });
}

// Drops a mark only when all blocks its box touches are marked in every one of its rows; unlike
// the rectangle form it trims nothing.
void Surface::CoverTextMarks(const DamageMap& where) {
  if (where.Width() != width_ || where.Rows().size() != static_cast<std::size_t>(height_)) {
    return;
  }
  const int block = where.BlockWidth();
  std::erase_if(marks_, [&](const TextMark& m) {
    const Rect& b = m.box;
    const int b0 = b.Left / block, b1 = (b.Right - 1) / block;
    const std::uint64_t bits = ((std::uint64_t{2} << b1) - 1) & ~((std::uint64_t{1} << b0) - 1);
    for (int y = b.Top; y < b.Bottom; ++y) {
      if ((where.Rows()[static_cast<std::size_t>(y)] & bits) != bits) return false;
    }
    return true;
  });
}

void Surface::RecolourTextMarks(const Rect& r, Pixel (*pixel)(Pixel, const void*),
                                TColor (*colour)(TColor, const void*), const void* how) {
  for (TextMark& m : marks_) {
    const Rect& b = m.box;
    if (b.Left < r.Left || b.Right > r.Right || b.Top < r.Top || b.Bottom > r.Bottom) continue;
    // Works on a copy, since other holders may share the old print, and the loop below still reads
    // the old background from it.
    auto print = std::make_shared<TextPrint>(*m.print);
    // Filled even where the old print had only a brush: recolouring the pixel and recolouring the
    // brush may round to different pixels, and Under has to match the picture.
    std::vector<Pixel> under(print->drawn.size());
    const int w = print->at.Width();
    for (std::size_t i = 0; i < under.size(); ++i) {
      const int x = print->at.Left + static_cast<int>(i % static_cast<std::size_t>(w));
      const int y = print->at.Top + static_cast<int>(i / static_cast<std::size_t>(w));
      under[i] = pixel(m.print->Under(x, y), how);
    }
    for (Pixel& p : print->drawn) p = pixel(p, how);
    print->under = std::move(under);
    print->font = colour(print->font, how) & 0xFFFFFF;
    print->brush = colour(print->brush, how) & 0xFFFFFF;
    m.print = std::move(print);
  }
}

void Surface::Fill(Pixel p) {
  Drawing({0, 0, width_, height_});
  marks_.clear();
  std::fill(pixels_.begin(), pixels_.end(), p);
}

// A rectangle wholly outside comes back with a zero or negative size, so callers have to test for
// that.
Rect Surface::Clip(Rect r) const {
  return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width_),
          std::min(r.Bottom, height_)};
}

void Surface::FillRect(Rect r, Pixel p) {
  r = Clip(r);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  DrawingOpaque(r);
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

// Restarts only the record kept since the last look; a recording begun by StartDamage goes on
// undisturbed.
void Surface::LookedAt() const {
  log_.sinceLook.Reset(width_, height_);
  log_.looked = true;
  log_.sinceLookUntold = false;
}

// The map is handed over even when the result is false. The swap leaves the caller's old map in
// the log until StartDamage resets it.
bool Surface::StopDamage(DamageMap& map) {
  const bool whole = log_.recording && !log_.untold;
  std::swap(map, log_.damage);
  log_.recording = false;
  return whole;
}

}  // namespace kelvaro

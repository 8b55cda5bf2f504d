#include "platform/draw.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace kelvaro {
namespace {

// The part of a w x h block at (x, y) that lies on the surface.
struct Clipped {
  int x0, y0, x1, y1;  // on the surface
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Clipped ClipBlock(const Surface& s, long long x, long long y, long long w, long long h) {
  const long long x0 = std::max(x, 0LL), y0 = std::max(y, 0LL);
  const long long x1 = std::min(x + w, static_cast<long long>(s.Width()));
  const long long y1 = std::min(y + h, static_cast<long long>(s.Height()));
  if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

inline void CopyRun(Pixel* to, const Pixel* from, int n) {
  std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(Pixel));
}

// Two 565 pixels mixed with a weight of 0..32 for `src`, all three channels
// at once in one 32-bit word.
inline Pixel Mix(Pixel src, Pixel dst, std::uint32_t weight) {
  std::uint32_t s = src, d = dst;
  s = (s | (s << 16)) & 0x07E0F81Fu;
  d = (d | (d << 16)) & 0x07E0F81Fu;
  const std::uint32_t r = ((((s - d) * weight) >> 5) + d) & 0x07E0F81Fu;
  return static_cast<Pixel>((r >> 16) | r);
}

// Source column of each clipped destination column, and source row of each
// clipped destination row, for a scaled copy of `src` into `r`.
void ScaleTable(std::vector<int>& table, int from, int to, int destStart, int destLength,
                int srcStart, int srcLength) {
  table.resize(static_cast<std::size_t>(to - from));
  if (to <= from) return;
  // (d - destStart) * srcLength / destLength for each d, stepped without a
  // division: the quotient grows by whole and the remainder by part.
  const long long first = static_cast<long long>(from - destStart) * srcLength;
  long long offset = first / destLength, rest = first % destLength;
  const long long whole = srcLength / destLength, part = srcLength % destLength;
  for (int d = from; d < to; ++d) {
    table[static_cast<std::size_t>(d - from)] = srcStart + static_cast<int>(offset);
    offset += whole;
    rest += part;
    if (rest >= destLength) offset += 1, rest -= destLength;
  }
}

template <typename PixelOp>
void ScaledPattern(Surface& s, const ImageItem& item, int pattern, Rect r, PixelOp op,
                   bool copies) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const SurfacePicture& pic = item.Prepared();
  if (pic.Empty()) return;
  const Rect src = item.PatternRect(pattern);
  if (src.Width() <= 0 || src.Height() <= 0) return;
  const Clipped c = ClipBlock(s, r.Left, r.Top, r.Width(), r.Height());
  if (c.empty()) return;
  if (copies && !item.Transparent) {
    s.DrawingOpaque({c.x0, c.y0, c.x1, c.y1});
  } else {
    s.Drawing({c.x0, c.y0, c.x1, c.y1});
  }
  thread_local std::vector<int> columns, rows;
  ScaleTable(columns, c.x0, c.x1, r.Left, r.Width(), src.Left, src.Width());
  ScaleTable(rows, c.y0, c.y1, r.Top, r.Height(), src.Top, src.Height());
  const bool keyed = item.Transparent;
  for (int y = c.y0; y < c.y1; ++y) {
    const int sy = rows[static_cast<std::size_t>(y - c.y0)];
    const Pixel* from = pic.Row(sy);
    Pixel* to = s.DrawRow(y);
    if (!keyed) {
      for (int x = c.x0; x < c.x1; ++x) {
        to[x] = op(from[columns[static_cast<std::size_t>(x - c.x0)]], to[x]);
      }
      continue;
    }
    // Source columns rise with x, so the row's runs are walked once.
    const SurfacePicture::Run* run = pic.RunsBegin(sy);
    const SurfacePicture::Run* end = pic.RunsEnd(sy);
    for (int x = c.x0; x < c.x1 && run != end; ++x) {
      const int sx = columns[static_cast<std::size_t>(x - c.x0)];
      while (run != end && sx >= run->x + run->length) ++run;
      if (run != end && sx >= run->x) to[x] = op(from[sx], to[x]);
    }
  }
}

// Where a cell of a picture drawn at its own size at (x, y) lands: the
// clipped block on the surface and the picture's columns sx0..sx1 and first
// row for it. False when nothing of it lies on the surface; else the surface
// is told where the drawing goes.
struct CellPlace {
  Clipped c;
  int sx0, sx1, sy0;
};

bool PlaceCell(Surface& s, const ImageItem& item, int pattern, int x, int y, CellPlace& p) {
  if (item.Prepared().Empty()) return false;
  const Rect src = item.PatternRect(pattern);
  if (src.Width() <= 0 || src.Height() <= 0) return false;
  p.c = ClipBlock(s, x, y, src.Width(), src.Height());
  if (p.c.empty()) return false;
  p.sx0 = src.Left + (p.c.x0 - x);
  p.sx1 = p.sx0 + (p.c.x1 - p.c.x0);
  p.sy0 = src.Top + (p.c.y0 - y);
  return true;
}

// Pattern 0 mixed in at its own size: what the scaled path gives for a
// rectangle the pattern's size, each surface pixel from the pixel under it.
void BlendUnscaled(Surface& s, const ImageItem& item, int x, int y, std::uint32_t weight) {
  CellPlace place;
  if (!PlaceCell(s, item, 0, x, y, place)) return;
  const SurfacePicture& pic = item.Prepared();
  const Clipped& c = place.c;
  s.Drawing({c.x0, c.y0, c.x1, c.y1});
  const int sx0 = place.sx0, sx1 = place.sx1, sy0 = place.sy0;
  for (int dy = c.y0, sy = sy0; dy < c.y1; ++dy, ++sy) {
    const Pixel* from = pic.Row(sy);
    Pixel* base = s.DrawRow(dy) + c.x0 - sx0;
    if (!item.Transparent) {
      for (int sx = sx0; sx < sx1; ++sx) base[sx] = Mix(from[sx], base[sx], weight);
      continue;
    }
    for (const SurfacePicture::Run* run = pic.RunsBegin(sy); run != pic.RunsEnd(sy); ++run) {
      const int a = std::max<int>(run->x, sx0);
      const int b = std::min<int>(run->x + run->length, sx1);
      for (int sx = a; sx < b; ++sx) base[sx] = Mix(from[sx], base[sx], weight);
    }
  }
}

}  // namespace

void DrawPattern(Surface& s, const ImageItem& item, int pattern, int x, int y) {
  CellPlace place;
  if (!PlaceCell(s, item, pattern, x, y, place)) return;
  const SurfacePicture& pic = item.Prepared();
  const Clipped& c = place.c;
  if (item.Transparent) {
    s.Drawing({c.x0, c.y0, c.x1, c.y1});
  } else {
    s.DrawingOpaque({c.x0, c.y0, c.x1, c.y1});
  }
  const int sx0 = place.sx0, sx1 = place.sx1, sy0 = place.sy0;
  const std::size_t width = static_cast<std::size_t>(sx1 - sx0);
  if (!item.Transparent) {
    for (int dy = c.y0, sy = sy0; dy < c.y1; ++dy, ++sy) {
      std::memcpy(s.DrawRow(dy) + c.x0, pic.Row(sy) + sx0, width * sizeof(Pixel));
    }
    return;
  }
  // Runs are in the picture's columns: the surface pixel of column sx is
  // base[sx].
  const bool whole = sx0 == 0 && sx1 == pic.Width();
  for (int dy = c.y0, sy = sy0; dy < c.y1; ++dy, ++sy) {
    const Pixel* from = pic.Row(sy);
    Pixel* base = s.DrawRow(dy) + c.x0 - sx0;
    const SurfacePicture::Run* end = pic.RunsEnd(sy);
    if (whole) {
      for (const SurfacePicture::Run* run = pic.RunsBegin(sy); run != end; ++run) {
        CopyRun(base + run->x, from + run->x, run->length);
      }
      continue;
    }
    // Runs lie left to right: skip those ending before the cell, stop at
    // the first one starting after it (a strip of cells has many).
    const SurfacePicture::Run* run =
        std::partition_point(pic.RunsBegin(sy), end,
                             [sx0](const SurfacePicture::Run& r) { return r.x + r.length <= sx0; });
    for (; run != end && run->x < sx1; ++run) {
      const int a = std::max<int>(run->x, sx0);
      const int b = std::min<int>(run->x + run->length, sx1);
      CopyRun(base + a, from + a, b - a);
    }
  }
}

void DrawImage(Surface& s, const ImageList& list, int index, int x, int y) {
  if (list.Has(index)) DrawPattern(s, list[index], 0, x, y);
}

void StretchPattern(Surface& s, const ImageItem& item, int pattern, Rect r) {
  if (r.Width() == item.Width() && r.Height() == item.Height()) {
    DrawPattern(s, item, pattern, r.Left, r.Top);
    return;
  }
  ScaledPattern(
      s, item, pattern, r, [](Pixel src, Pixel) { return src; }, true);
}

void StretchImage(Surface& s, const ImageList& list, int index, Rect r) {
  if (list.Has(index)) StretchPattern(s, list[index], 0, r);
}

void BlendImage(Surface& s, const ImageList& list, int index, Rect r, int alpha) {
  if (!list.Has(index) || alpha <= 0) return;
  if (alpha >= 255) {
    StretchPattern(s, list[index], 0, r);
    return;
  }
  const auto weight = static_cast<std::uint32_t>((alpha * 32 + 127) / 255);
  if (weight == 0) return;
  const ImageItem& item = list[index];
  if (r.Width() == item.Width() && r.Height() == item.Height()) {
    BlendUnscaled(s, item, r.Left, r.Top, weight);
    return;
  }
  ScaledPattern(
      s, item, 0, r, [weight](Pixel src, Pixel dst) { return Mix(src, dst, weight); }, false);
}

namespace {

// What a text left on the surface, for a larger window to write it again.
void KeepPrint(Surface& s, int x, int y, const TextImage& img, const Clipped& c,
               std::string_view text, TColor brush, bool boxed, std::vector<Pixel> under) {
  auto print = std::make_shared<TextPrint>();
  print->x = x;
  print->y = y;
  print->width = img.width;
  print->height = img.height;
  print->at = {c.x0, c.y0, c.x1, c.y1};
  print->text = std::string(text);
  print->sizePt = s.FontSize;
  print->font = s.FontColor & 0xFFFFFF;
  print->brush = brush & 0xFFFFFF;
  print->boxed = boxed;
  print->drawn.reserve(static_cast<std::size_t>(c.x1 - c.x0) * (c.y1 - c.y0));
  for (int dy = c.y0; dy < c.y1; ++dy) {
    const Pixel* row = std::as_const(s).Row(dy);
    print->drawn.insert(print->drawn.end(), row + c.x0, row + c.x1);
  }
  print->under = std::move(under);
  s.AddTextMark(std::move(print));
}

// The print of the same boxed text written at the same place before, still
// kept: writing it again leaves the same pixels.
std::shared_ptr<const TextPrint> SamePrintKept(const Surface& s, int x, int y, const Clipped& c,
                                               std::string_view text) {
  const Rect at{c.x0, c.y0, c.x1, c.y1};
  const auto& marks = s.TextMarks();
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    const TextPrint& p = *it->print;
    if (p.boxed && p.x == x && p.y == y && p.at == at && p.sizePt == s.FontSize &&
        p.font == (s.FontColor & 0xFFFFFF) && p.brush == (s.BrushColor & 0xFFFFFF) &&
        p.text == text) {
      return it->print;
    }
  }
  return nullptr;
}

// What lies below a text about to be written over the surface.
std::vector<Pixel> UnderText(const Surface& s, const Clipped& c) {
  std::vector<Pixel> under;
  under.reserve(static_cast<std::size_t>(c.x1 - c.x0) * (c.y1 - c.y0));
  for (int dy = c.y0; dy < c.y1; ++dy) {
    const Pixel* row = s.Row(dy);
    under.insert(under.end(), row + c.x0, row + c.x1);
  }
  return under;
}

}  // namespace

void WriteText(Surface& s, int x, int y, std::string_view text) {
  if (!s.Text || text.empty()) return;
  const TextImage& img = s.Text->Render(text, s.FontSize, s.FontColor, s.BrushColor);
  const Clipped c = ClipBlock(s, x, y, img.width, img.height);
  if (c.empty()) return;
  std::shared_ptr<const TextPrint> again =
      s.KeepTextMarks ? SamePrintKept(s, x, y, c, text) : nullptr;
  s.DrawingOpaque({c.x0, c.y0, c.x1, c.y1});
  for (int dy = c.y0; dy < c.y1; ++dy) {
    const Pixel* from = img.pixels.data() + static_cast<std::size_t>(dy - y) * img.width;
    std::memcpy(s.DrawRow(dy) + c.x0, from + (c.x0 - x),
                static_cast<std::size_t>(c.x1 - c.x0) * sizeof(Pixel));
  }
  if (again) {
    s.AddTextMark(std::move(again));
  } else if (s.KeepTextMarks) {
    KeepPrint(s, x, y, img, c, text, s.BrushColor, true, {});
  }
}

void WriteTextOver(Surface& s, int x, int y, std::string_view text) {
  if (!s.Text || text.empty()) return;
  const TextImage& img = s.Text->Render(text, s.FontSize, s.FontColor, clBlack);
  const Clipped c = ClipBlock(s, x, y, img.width, img.height);
  if (c.empty()) return;
  std::vector<Pixel> under;
  if (s.KeepTextMarks) under = UnderText(s, c);
  s.Drawing({c.x0, c.y0, c.x1, c.y1});
  const Pixel none = PixelFromColor(clBlack);
  for (int dy = c.y0; dy < c.y1; ++dy) {
    const Pixel* from = img.pixels.data() + static_cast<std::size_t>(dy - y) * img.width;
    Pixel* to = s.DrawRow(dy);
    for (int dx = c.x0; dx < c.x1; ++dx) {
      if (from[dx - x] != none) to[dx] = from[dx - x];
    }
  }
  if (s.KeepTextMarks) KeepPrint(s, x, y, img, c, text, clBlack, false, std::move(under));
}

void FlipScreen(Surface& s) {
  ++s.FlipCount;
  if (s.Screen) s.Screen->Present(s);
}

bool MouseOver(const ImageItem& item, int mouseX, int mouseY) {
  return mouseX > item.Left && mouseX < item.Left + item.Width() && mouseY > item.Top &&
         mouseY < item.Top + item.Height();
}

}  // namespace kelvaro

/*
 * Records what a drawing callback paints and lays it down again later without running the
 * callback. Capture draws over two differently filled blanks and compares them pixel by pixel;
 * drawn pixels that agree are packed into one array, with runs saying where they belong and
 * covers_ marking the blocks they touch. Draw and DrawDamaged announce the area to the target
 * surface, copy the pixels, then hand over the text marks. A layer fits only surfaces of the size
 * it was captured at.
 */
#include "platform/pixel_layer.h"

#include <cstring>

namespace kelvaro {
namespace {

// What a blank surface is filled with; a pixel drawn on both blanks ends the
// same on both, one left alone keeps the two fills.
constexpr Pixel kBlankA = 0x0000, kBlankB = 0xFFFF;

// Takes the text state of `like` along, so the callback finds the same font, size and colours on
// the blank; the pixels are not copied.
Surface Blank(const Surface& like, Pixel fill) {
  Surface s(like.Width(), like.Height());
  s.Fill(fill);
  s.Text = like.Text;
  s.FontSize = like.FontSize;
  s.FontColor = like.FontColor;
  s.BrushColor = like.BrushColor;
  s.KeepTextMarks = like.KeepTextMarks;
  return s;
}

}  // namespace

void PixelLayer::Clear() {
  width_ = height_ = 0;
  covers_ = {};
  marks_ = {};
  pixels_ = {};
  runs_ = {};
}

// Calls `draw` twice, so it must paint the same both times: a pixel that differs between the calls
// fails the capture.
bool PixelLayer::Capture(const Surface& like, const std::function<void(Surface&)>& draw) {
  Clear();
  Surface a = Blank(like, kBlankA);
  draw(a);
  Surface b = Blank(like, kBlankB);
  draw(b);
  const std::vector<Pixel>& pa = a.Pixels();
  const std::vector<Pixel>& pb = b.Pixels();
  const std::size_t n = pa.size();
  std::size_t i = 0;
  while (i < n) {
    while (i < n && pa[i] == kBlankA && pb[i] == kBlankB) ++i;
    const std::size_t start = i;
    // Black drawn on both blanks reads 0x0000 and 0x0000, which is not the untouched pair 0x0000
    // and 0xFFFF, so it is kept.
    for (; i < n && !(pa[i] == kBlankA && pb[i] == kBlankB); ++i) {
      // Drawn, yet not the same on both blanks: it depends on what was there.
      if (pa[i] != pb[i]) {
        Clear();
        return false;
      }
    }
    if (i > start) {
      // The offset is read before the pixels are appended: runs of 3 and 5 pixels get offsets 0
      // and 3.
      runs_.push_back({static_cast<std::uint32_t>(start),
                       static_cast<std::uint32_t>(pixels_.size()),
                       static_cast<std::uint32_t>(i - start)});
      pixels_.insert(pixels_.end(), pa.begin() + static_cast<std::ptrdiff_t>(start),
                     pa.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  width_ = like.Width();
  height_ = like.Height();
  covers_.Reset(width_, height_);
  for (const Run& r : runs_) covers_.AddRun(r.at, r.length);
  pixels_.shrink_to_fit();
  runs_.shrink_to_fit();
  // A text written over what lay below keeps pixels of the blank: only the
  // boxed ones are laid again as texts.
  for (const TextMark& m : a.TextMarks()) {
    if (m.print->boxed) marks_.push_back(m);
  }
  return true;
}

void PixelLayer::Draw(Surface& s) const {
  // Runs hold plain indexes made with the captured width; on another width they would land in the
  // wrong columns.
  if (s.Width() != width_ || s.Height() != height_) return;
  Pixel* to = s.DrawRow(0);
  const Pixel* from = pixels_.data();
  if (Whole()) {
    s.DrawingOpaque(covers_);
  } else {
    s.Drawing(covers_);
  }
  for (const Run& r : runs_) {
    std::memcpy(to + r.at, from + r.offset, static_cast<std::size_t>(r.length) * sizeof(Pixel));
  }
  MarkTexts(s, nullptr);
}

void PixelLayer::MarkTexts(Surface& s, const DamageMap* damage) const {
  if (!s.KeepTextMarks) return;
  for (const TextMark& m : marks_) {
    if (damage) {
      // Only a text the damage reaches was laid again.
      bool reached = false;
      const int block = damage->BlockWidth();
      const int b0 = m.box.Left / block, b1 = (m.box.Right - 1) / block;
      // Bits b0 to b1: with 16-pixel blocks, a box over columns 20 to 49 touches blocks 1 to 3,
      // giving binary 1110.
      const std::uint64_t bits = ((std::uint64_t{2} << b1) - 1) & ~((std::uint64_t{1} << b0) - 1);
      for (int y = m.box.Top; y < m.box.Bottom && !reached; ++y) {
        reached = (damage->Rows()[static_cast<std::size_t>(y)] & bits) != 0;
      }
      if (!reached) continue;
    }
    s.AddTextMark(m);
  }
}

bool PixelLayer::Whole() const {
  return runs_.size() == 1 && runs_[0].at == 0 &&
         runs_[0].length ==
             static_cast<std::uint32_t>(width_) * static_cast<std::uint32_t>(height_);
}

void PixelLayer::DrawDamaged(Surface& s, const DamageMap& damage) const {
  if (!Whole() || damage.Width() != width_ ||
      damage.Rows().size() != static_cast<std::size_t>(height_)) {
    Draw(s);
    return;
  }
  if (s.Width() != width_ || s.Height() != height_) return;
  const Pixel* from = pixels_.data() + runs_[0].offset;
  Pixel* to = s.DrawRow(0);
  s.DrawingOpaque(damage);
  damage.ForEachStretch([&](int y, int x0, int x1) {
    // One index serves both sides, because a whole layer is a single run that starts at surface
    // index 0.
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x0;
    std::memcpy(to + at, from + at, static_cast<std::size_t>(x1 - x0) * sizeof(Pixel));
  });
  MarkTexts(s, &damage);
}

std::size_t PixelLayer::Bytes() const {
  std::size_t texts = 0;
  for (const TextMark& m : marks_) texts += m.print->drawn.size() * sizeof(Pixel);
  return pixels_.size() * sizeof(Pixel) + runs_.size() * sizeof(Run) +
         covers_.Rows().size() * sizeof(std::uint64_t) + texts;
}

}  // namespace kelvaro

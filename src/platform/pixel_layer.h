// A layer of pixels captured once from drawing operations and laid over a
// surface again as often as needed: only the pixels the operations drew are
// kept, in runs, so laying the layer is a few block copies (one for a layer
// that covers the whole surface).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/surface.h"

namespace kelvaro {

class PixelLayer {
 public:
  // Runs `draw` on blank surfaces the size of `like` (with its text renderer
  // and text state) and keeps what it drew. That works for operations whose
  // pixels do not depend on what lies beneath (opaque or colour-keyed copies,
  // texts on their box); for any other the capture fails: false, and the
  // layer is empty.
  bool Capture(const Surface& like, const std::function<void(Surface&)>& draw);
  // The captured pixels over `s`, exactly as `draw` would have left them
  // there. Nothing when `s` is not the size captured.
  void Draw(Surface& s) const;
  // Only the blocks `damage` marks, of a layer that covers every pixel
  // (Whole); any other layer is laid whole.
  void DrawDamaged(Surface& s, const DamageMap& damage) const;
  bool Whole() const;
  void Clear();
  bool Empty() const { return runs_.empty(); }
  // Bytes held.
  std::size_t Bytes() const;

 private:
  // Drawn pixels that lie one after the other in the surface, row ends
  // included (a run that fills its row joins the next row's), and in pixels_.
  struct Run {
    std::uint32_t at;      // surface index, y * width + x
    std::uint32_t offset;  // into pixels_
    std::uint32_t length;
  };
  int width_ = 0;
  int height_ = 0;
  // Lays the texts the capture wrote (those of `damage` alone, with one).
  void MarkTexts(Surface& s, const DamageMap* damage) const;

  std::vector<Pixel> pixels_;
  std::vector<Run> runs_;
  DamageMap covers_;  // where the runs lie
  // The texts written on their boxes, for a larger window to write again.
  std::vector<TextMark> marks_;
};

}  // namespace kelvaro

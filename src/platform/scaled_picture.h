// The 800 x 600 picture scaled into a window's 32-bit surface, a part at a
// time: every pixel comes out exactly as scaling the whole picture makes it,
// so a frame that changed in a few places is scaled and shown only there.
// Larger, each window pixel is the mean of the picture pixels it covers (at
// most two across and two down): a pixel's edge is blended over one window
// pixel at most, so edges stay crisp and every pixel keeps its width. Smaller,
// each window pixel shows the nearest picture pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

struct SDL_Surface;
struct SDL_Rect;

namespace kelvaro {

class TextRenderer;

class PictureScaler {
 public:
  // Gets ready for the picture shown at `fit` (inside `out`). False when the
  // surface's pixels are not 32-bit ones of 8-bit channels (then SDL's
  // scaled blit has to do).
  bool Prepare(const SDL_Surface* out, const Rect& fit);
  // Writes into `out` every pixel that shows a pixel of `part` (picture
  // coordinates) of `picture` (800 x 600); returns that area of `out`
  // (empty when the part shows nowhere). Prepare must have succeeded.
  SDL_Rect Scale(const Pixel* picture, SDL_Surface* out, const SDL_Rect& part) const;
  // The area of `out` whose pixels show something of `part`.
  SDL_Rect Area(const SDL_Rect& part) const;
  // Writes the texts of `marks` again at the window's size over the scaled
  // picture, within `area` of `out`: each of their pixels where the window
  // pixel shows a picture pixel that still holds the text (`picture` is the
  // frame the marks belong to).
  void WriteTexts(const Pixel* picture, const std::vector<TextMark>& marks, TextRenderer& text,
                  SDL_Surface* out, const SDL_Rect& area) const;
  const Rect& Fit() const { return fit_; }

 private:
  // The picture's column and row of each window column and row (the first
  // of two when it covers two), the weight of that one out of 256, and the
  // one it shows most.
  struct Tap {
    int from;
    int next;
    std::uint32_t weight;
    int nearest;
  };
  static void Taps(int picture, int window, std::vector<Tap>& taps);
  std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
    return (r << rShift_) | (g << gShift_) | (b << bShift_) | alpha_;
  }

  Rect fit_{};
  std::uint32_t format_ = 0;
  std::vector<Tap> tapsX_, tapsY_;
  std::uint32_t rShift_ = 0, gShift_ = 0, bShift_ = 0, alpha_ = 0;
  // RGB565's channels widened to eight bits.
  std::uint8_t red_[32] = {}, green_[64] = {}, blue_[32] = {};
};

}  // namespace kelvaro

// The 800 x 600 picture scaled into a window's larger (or smaller) 32-bit
// surface, nearest pixel, a part at a time: every pixel comes out exactly as
// SDL's scaled blit of the whole picture makes it, so a frame that changed in
// a few places is scaled and shown only there.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

struct SDL_Surface;
struct SDL_Rect;

namespace kelvaro {

class PictureScaler {
 public:
  // Gets ready for the picture shown at `fit` (inside `out`). False when the
  // surface's pixels are not 32-bit ones it can write (then SDL's scaled blit
  // has to do).
  bool Prepare(const SDL_Surface* out, const Rect& fit);
  // Writes into `out` every pixel that shows a pixel of `part` (picture
  // coordinates) of `picture` (800 x 600); returns that area of `out`
  // (empty when the part shows nowhere). Prepare must have succeeded.
  SDL_Rect Scale(const Pixel* picture, SDL_Surface* out, const SDL_Rect& part) const;

 private:
  Rect fit_{};
  std::uint32_t format_ = 0;
  // For each column and row of `fit_`: the picture's column and row shown.
  std::vector<int> fromX_, fromY_;
  // For each picture column and row (and one past the end): the first
  // column or row of `fit_` showing it or a later one.
  std::vector<int> firstX_, firstY_;
  // RGB565's channels in the surface's pixels.
  std::uint32_t red_[32] = {}, green_[64] = {}, blue_[32] = {};
  std::uint32_t alpha_ = 0;
};

}  // namespace kelvaro

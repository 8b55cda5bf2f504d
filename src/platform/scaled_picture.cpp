#include "platform/scaled_picture.h"

#include <SDL.h>

#include <algorithm>

namespace kelvaro {
namespace {

// SDL's nearest-pixel scaling: 16.16 steps from the middle of the first pixel.
void Steps(int from, int to, std::vector<int>& source, std::vector<int>& first) {
  const std::uint32_t step =
      (static_cast<std::uint32_t>(from) << 16) / static_cast<std::uint32_t>(to);
  source.resize(static_cast<std::size_t>(to));
  std::uint32_t at = step / 2;
  for (int n = 0; n < to; ++n, at += step) source[n] = static_cast<int>(at >> 16);
  // The steps never go back, so the first one reaching each source line is
  // found in one walk.
  first.resize(static_cast<std::size_t>(from) + 1);
  int i = 0;
  for (int s = 0; s <= from; ++s) {
    while (i < to && source[i] < s) ++i;
    first[s] = i;
  }
}

}  // namespace

bool PictureScaler::Prepare(const SDL_Surface* out, const Rect& fit) {
  const SDL_PixelFormat* f = out->format;
  if (f->BytesPerPixel != 4 || fit.Width() <= 0 || fit.Height() <= 0) return false;
  if (fit == fit_ && f->format == format_ && !fromX_.empty()) return true;
  fit_ = fit;
  format_ = f->format;
  Steps(kScreenWidth, fit.Width(), fromX_, firstX_);
  Steps(kScreenHeight, fit.Height(), fromY_, firstY_);
  // The channels widened as SDL widens them, then put where the surface
  // keeps them.
  SDL_PixelFormat* rgb565 = SDL_AllocFormat(SDL_PIXELFORMAT_RGB565);
  if (!rgb565) return false;
  const auto place = [](Uint8 v, Uint8 loss, Uint8 shift, Uint32 mask) {
    return ((static_cast<std::uint32_t>(v) >> loss) << shift) & mask;
  };
  for (int v = 0; v < 64; ++v) {
    Uint8 r = 0, g = 0, b = 0;
    if (v < 32) {
      SDL_GetRGB(static_cast<Uint32>(v) << 11, rgb565, &r, &g, &b);
      red_[v] = place(r, f->Rloss, f->Rshift, f->Rmask);
      SDL_GetRGB(static_cast<Uint32>(v), rgb565, &r, &g, &b);
      blue_[v] = place(b, f->Bloss, f->Bshift, f->Bmask);
    }
    SDL_GetRGB(static_cast<Uint32>(v) << 5, rgb565, &r, &g, &b);
    green_[v] = place(g, f->Gloss, f->Gshift, f->Gmask);
  }
  alpha_ = place(255, f->Aloss, f->Ashift, f->Amask);
  SDL_FreeFormat(rgb565);
  return true;
}

SDL_Rect PictureScaler::Scale(const Pixel* picture, SDL_Surface* out, const SDL_Rect& part) const {
  const int x0 = std::clamp(part.x, 0, kScreenWidth),
            x1 = std::clamp(part.x + part.w, 0, kScreenWidth);
  const int y0 = std::clamp(part.y, 0, kScreenHeight),
            y1 = std::clamp(part.y + part.h, 0, kScreenHeight);
  const int left = firstX_[x0], right = firstX_[x1], top = firstY_[y0], bottom = firstY_[y1];
  if (left >= right || top >= bottom) return SDL_Rect{0, 0, 0, 0};
  for (int y = top; y < bottom; ++y) {
    const Pixel* from = picture + static_cast<std::size_t>(fromY_[y]) * kScreenWidth;
    auto* to =
        reinterpret_cast<std::uint32_t*>(static_cast<char*>(out->pixels) +
                                         static_cast<std::size_t>(fit_.Top + y) * out->pitch) +
        fit_.Left;
    for (int x = left; x < right; ++x) {
      const Pixel p = from[fromX_[x]];
      to[x] = red_[p >> 11] | green_[(p >> 5) & 63] | blue_[p & 31] | alpha_;
    }
  }
  return SDL_Rect{fit_.Left + left, fit_.Top + top, right - left, bottom - top};
}

}  // namespace kelvaro

#include "platform/scaled_picture.h"

#include <SDL.h>

#include <algorithm>

#include "platform/text.h"

namespace kelvaro {

void PictureScaler::Taps(int picture, int window, std::vector<Tap>& taps) {
  taps.resize(static_cast<std::size_t>(window));
  const long long p = picture, w = window;
  for (long long i = 0; i < w; ++i) {
    Tap& t = taps[static_cast<std::size_t>(i)];
    if (w < p) {
      // Smaller: the picture pixel under the window pixel's middle.
      t.from = t.next = t.nearest = static_cast<int>(((2 * i + 1) * p) / (2 * w));
      t.weight = 256;
      continue;
    }
    // Window pixel i covers [i * p, (i + 1) * p) in units of 1 / w of a
    // picture pixel: one picture pixel, or the end of one and the start of
    // the next.
    const long long start = i * p, end = start + p;
    const long long first = start / w, boundary = (first + 1) * w;
    t.from = static_cast<int>(first);
    t.next = static_cast<int>(std::min<long long>(first + 1, p - 1));
    t.weight =
        end <= boundary ? 256u : static_cast<std::uint32_t>(((boundary - start) * 256 + p / 2) / p);
    t.nearest = t.weight >= 128 ? t.from : t.next;
  }
}

bool PictureScaler::Prepare(const SDL_Surface* out, const Rect& fit) {
  const SDL_PixelFormat* f = out->format;
  if (f->BytesPerPixel != 4 || f->Rloss != 0 || f->Gloss != 0 || f->Bloss != 0 ||
      fit.Width() <= 0 || fit.Height() <= 0) {
    return false;
  }
  if (fit == fit_ && f->format == format_ && !tapsX_.empty()) return true;
  fit_ = fit;
  format_ = f->format;
  Taps(kScreenWidth, fit.Width(), tapsX_);
  Taps(kScreenHeight, fit.Height(), tapsY_);
  rShift_ = f->Rshift;
  gShift_ = f->Gshift;
  bShift_ = f->Bshift;
  alpha_ = f->Amask;
  // Widened as SDL widens them: the high bits repeated in the low ones.
  for (int v = 0; v < 64; ++v) {
    if (v < 32) red_[v] = blue_[v] = static_cast<std::uint8_t>((v << 3) | (v >> 2));
    green_[v] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
  }
  return true;
}

SDL_Rect PictureScaler::Area(const SDL_Rect& part) const {
  const int x0 = std::clamp(part.x, 0, kScreenWidth),
            x1 = std::clamp(part.x + part.w, 0, kScreenWidth);
  const int y0 = std::clamp(part.y, 0, kScreenHeight),
            y1 = std::clamp(part.y + part.h, 0, kScreenHeight);
  if (x0 >= x1 || y0 >= y1 || tapsX_.empty()) return SDL_Rect{0, 0, 0, 0};
  // The window pixels reading a picture pixel from a to b (outside): the
  // first whose last tap reaches a, up to the first whose first tap is b.
  const auto range = [](const std::vector<Tap>& taps, int a, int b) {
    const auto lo = std::partition_point(taps.begin(), taps.end(), [a](const Tap& t) {
      return (t.weight < 256 ? t.next : t.from) < a;
    });
    const auto hi = std::partition_point(lo, taps.end(), [b](const Tap& t) { return t.from < b; });
    return std::pair(static_cast<int>(lo - taps.begin()), static_cast<int>(hi - taps.begin()));
  };
  const auto [left, right] = range(tapsX_, x0, x1);
  const auto [top, bottom] = range(tapsY_, y0, y1);
  if (left >= right || top >= bottom) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{fit_.Left + left, fit_.Top + top, right - left, bottom - top};
}

SDL_Rect PictureScaler::Scale(const Pixel* picture, SDL_Surface* out, const SDL_Rect& part) const {
  const SDL_Rect area = Area(part);
  if (area.w <= 0 || area.h <= 0) return area;
  const int left = area.x - fit_.Left, right = left + area.w;
  for (int y = area.y - fit_.Top, end = y + area.h; y < end; ++y) {
    const Tap& ty = tapsY_[static_cast<std::size_t>(y)];
    const Pixel* row0 = picture + static_cast<std::size_t>(ty.from) * kScreenWidth;
    const Pixel* row1 = picture + static_cast<std::size_t>(ty.next) * kScreenWidth;
    auto* to =
        reinterpret_cast<std::uint32_t*>(static_cast<char*>(out->pixels) +
                                         static_cast<std::size_t>(fit_.Top + y) * out->pitch) +
        fit_.Left;
    const std::uint32_t wy = ty.weight;
    for (int x = left; x < right; ++x) {
      const Tap& tx = tapsX_[static_cast<std::size_t>(x)];
      const Pixel a = row0[tx.from];
      if (tx.weight == 256 && wy == 256) {
        to[x] = Pack(red_[a >> 11], green_[(a >> 5) & 63], blue_[a & 31]);
        continue;
      }
      // The four pixels weighed by how much of the window pixel each covers
      // (the weights add up to 65536).
      const Pixel b = row0[tx.next], c = row1[tx.from], d = row1[tx.next];
      const std::uint32_t wa = tx.weight * wy, wb = (256 - tx.weight) * wy,
                          wc = tx.weight * (256 - wy), wd = (256 - tx.weight) * (256 - wy);
      const auto mix = [&](const std::uint8_t* widen, int shift, int mask) {
        return (widen[(a >> shift) & mask] * wa + widen[(b >> shift) & mask] * wb +
                widen[(c >> shift) & mask] * wc + widen[(d >> shift) & mask] * wd + 32768) >>
               16;
      };
      to[x] = Pack(mix(red_, 11, 31), mix(green_, 5, 63), mix(blue_, 0, 31));
    }
  }
  return area;
}

void PictureScaler::WriteTexts(const Pixel* picture, const std::vector<TextMark>& marks,
                               TextRenderer& text, SDL_Surface* out, const SDL_Rect& area) const {
  if (tapsX_.empty() || area.w <= 0 || area.h <= 0) return;
  // Points on a screen this much denser than the 96 dots per inch the
  // surface's texts were written at.
  const int dpi = (96 * fit_.Width() + kScreenWidth / 2) / kScreenWidth;
  const auto floorScale = [](long long v, long long num, long long den) {
    const long long n = v * num;
    return static_cast<int>(n >= 0 ? n / den : -((-n + den - 1) / den));
  };
  const std::uint32_t rMask = 0xFFu << rShift_, gMask = 0xFFu << gShift_, bMask = 0xFFu << bShift_;
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const TextMark& m = marks[k];
    const TextPrint& p = *m.print;
    SDL_Rect box = Area({m.box.Left, m.box.Top, m.box.Width(), m.box.Height()});
    SDL_Rect within{};
    if (!SDL_IntersectRect(&box, &area, &within)) continue;
    const TextCoverage* cov = text.Sharp(p.text, p.sizePt, dpi);
    if (!cov || cov->width <= 0 || cov->height <= 0) continue;
    // The text's corner, where the picture's lands in the window.
    const int ox = fit_.Left + floorScale(p.x, fit_.Width(), kScreenWidth);
    const int oy = fit_.Top + floorScale(p.y, fit_.Height(), kScreenHeight);
    const std::uint32_t fr = p.font & 0xFF, fg = (p.font >> 8) & 0xFF, fb = (p.font >> 16) & 0xFF;
    // Where the text still shows: each of its pixels the picture still holds,
    // with its neighbours (a tint or a picture over a letter can leave the
    // box around it as it was; no sharp letter is written beside it).
    const Rect& b = m.box;
    const int bw = b.Width(), bh = b.Height();
    // The box as it was once this text was written: the texts written
    // after it taken off again (a text over its shadow).
    thread_local std::vector<Pixel> level;
    thread_local std::vector<std::uint8_t> held, shows;
    level.resize(static_cast<std::size_t>(bw) * bh);
    for (int sy = b.Top; sy < b.Bottom; ++sy) {
      std::copy_n(picture + static_cast<std::size_t>(sy) * kScreenWidth + b.Left, bw,
                  level.data() + static_cast<std::size_t>(sy - b.Top) * bw);
    }
    std::vector<TextMark> later;
    for (std::size_t n = k + 1; n < marks.size(); ++n) {
      const Rect& o = marks[n].box;
      if (o.Left < b.Right && o.Right > b.Left && o.Top < b.Bottom && o.Bottom > b.Top) {
        TextMark moved = marks[n];
        moved.box = {o.Left - b.Left, o.Top - b.Top, o.Right - b.Left, o.Bottom - b.Top};
        later.push_back(std::move(moved));
      }
    }
    if (!later.empty()) {
      // In the box's own coordinates: each later print read at its place.
      for (auto it = later.rbegin(); it != later.rend(); ++it) {
        const TextPrint& q = *it->print;
        const Rect& o = it->box;
        for (int y = std::max(o.Top, 0); y < std::min(o.Bottom, bh); ++y) {
          for (int x = std::max(o.Left, 0); x < std::min(o.Right, bw); ++x) {
            Pixel& px = level[static_cast<std::size_t>(y) * bw + x];
            if (px == q.Drawn(x + b.Left, y + b.Top)) px = q.Under(x + b.Left, y + b.Top);
          }
        }
      }
    }
    held.assign(static_cast<std::size_t>(bw) * bh, 0);
    shows.assign(static_cast<std::size_t>(bw) * bh, 0);
    for (int sy = b.Top; sy < b.Bottom; ++sy) {
      const Pixel* from = level.data() + static_cast<std::size_t>(sy - b.Top) * bw;
      for (int sx = b.Left; sx < b.Right; ++sx) {
        held[static_cast<std::size_t>(sy - b.Top) * bw + (sx - b.Left)] =
            from[sx - b.Left] == p.Drawn(sx, sy);
      }
    }
    for (int y = 0; y < bh; ++y) {
      for (int x = 0; x < bw; ++x) {
        bool all = true;
        for (int dy = -1; dy <= 1 && all; ++dy) {
          for (int dx = -1; dx <= 1 && all; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= bw || ny >= bh) continue;
            all = held[static_cast<std::size_t>(ny) * bw + nx] != 0;
          }
        }
        shows[static_cast<std::size_t>(y) * bw + x] = all;
      }
    }
    for (int y = within.y; y < within.y + within.h; ++y) {
      const int ay = y - oy;
      if (ay < 0 || ay >= cov->height) continue;
      const int sy = tapsY_[static_cast<std::size_t>(y - fit_.Top)].nearest;
      if (sy < b.Top || sy >= b.Bottom) continue;
      const std::uint8_t* showsRow = shows.data() + static_cast<std::size_t>(sy - b.Top) * bw;
      const std::uint8_t* alpha = cov->alpha.data() + static_cast<std::size_t>(ay) * cov->width;
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<char*>(out->pixels) +
                                                  static_cast<std::size_t>(y) * out->pitch);
      for (int x = within.x; x < within.x + within.w; ++x) {
        const int ax = x - ox;
        if (ax < 0 || ax >= cov->width) continue;
        const std::uint32_t a = alpha[ax];
        if (a == 0) continue;
        const int sx = tapsX_[static_cast<std::size_t>(x - fit_.Left)].nearest;
        if (sx < b.Left || sx >= b.Right || !showsRow[sx - b.Left]) continue;
        const std::uint32_t o = to[x];
        const std::uint32_t r = (o & rMask) >> rShift_, g = (o & gMask) >> gShift_,
                            b = (o & bMask) >> bShift_;
        to[x] = Pack((r * (255 - a) + fr * a + 127) / 255, (g * (255 - a) + fg * a + 127) / 255,
                     (b * (255 - a) + fb * a + 127) / 255);
      }
    }
  }
}

}  // namespace kelvaro

/*
 * Checks the scaling of the 800 x 600 picture to a window's size. A scaler is prepared for a
 * target surface and the rectangle the picture fits in, then scales any part of the picture into
 * it. The main test changes random parts, scales just those and compares the target with a fresh
 * scaling of the whole. The others check colours by the area each window pixel covers, and the
 * answer for 16-bit targets.
 */
#include "platform/scaled_picture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/window.h"

namespace kelvaro {
namespace {

// The whole picture scaled at once, onto black.
SDL_Surface* WholeScaled(const Surface& picture, int w, int h, Uint32 format) {
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  // The bars beside a picture of another shape are not part of the fitted rectangle, so they get a
  // known colour here and compare equal.
  SDL_FillRect(to, nullptr, 0);
  PictureScaler scaler;
  EXPECT_TRUE(scaler.Prepare(to, FitPicture(w, h)));
  scaler.Scale(picture.Pixels().data(), to, {0, 0, kScreenWidth, kScreenHeight});
  return to;
}

std::uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
  // The pitch is in bytes, so the row is found through a char pointer before its pixels are read
  // as 32-bit values.
  return reinterpret_cast<const Uint32*>(static_cast<const char*>(s->pixels) + y * s->pitch)[x];
}

// The first pixel where the two differ, or "".
std::string Difference(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    const auto* ra =
        reinterpret_cast<const Uint32*>(static_cast<const char*>(a->pixels) + y * a->pitch);
    const auto* rb =
        reinterpret_cast<const Uint32*>(static_cast<const char*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      if (ra[x] != rb[x]) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(ra[x]) +
               " against " + std::to_string(rb[x]);
      }
    }
  }
  return "";
}

TEST(PictureScaler, PartsScaledOneByOneMakeWhatScalingTheWholeMakes) {
  struct Case {
    int w, h;
    Uint32 format;
  };
  // Larger, wider (bars left and right), taller (bars above and below),
  // smaller, odd sizes; the window formats X gives.
  for (const Case c :
       {Case{1024, 768, SDL_PIXELFORMAT_RGB888}, Case{1920, 1080, SDL_PIXELFORMAT_RGB888},
        Case{1280, 1024, SDL_PIXELFORMAT_BGR888}, Case{640, 480, SDL_PIXELFORMAT_RGB888},
        Case{801, 601, SDL_PIXELFORMAT_ARGB8888}, Case{2560, 1440, SDL_PIXELFORMAT_RGB888}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // A fixed seed, so a failure comes back the same on the next run.
    std::mt19937 random(7);
    Surface picture;
    for (Pixel& p : picture.Pixels()) p = static_cast<Pixel>(random());
    SDL_Surface* out = WholeScaled(picture, c.w, c.h, c.format);
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Prepare(out, FitPicture(c.w, c.h)));
    for (int n = 0; n < 8; ++n) {
      std::vector<SDL_Rect> parts;
      for (int k = 0; k < 8; ++k) {
        const int x = static_cast<int>(random() % 800), y = static_cast<int>(random() % 600);
        const int w = 1 + static_cast<int>(random() % 50), h = 1 + static_cast<int>(random() % 50);
        // The part is cut to the picture by hand: x = 790 with w = 50 gives 10 columns. The fill
        // below is given the uncut size and leaves the clipping to the surface.
        parts.push_back({x, y, std::min(w, 800 - x), std::min(h, 600 - y)});
        picture.FillRect(Bounds(x, y, w, h), static_cast<Pixel>(random()));
      }
      // The edges and corners too.
      if (n == 0) {
        for (const SDL_Rect r : {SDL_Rect{0, 0, 1, 1}, SDL_Rect{799, 599, 1, 1},
                                 SDL_Rect{0, 599, 800, 1}, SDL_Rect{799, 0, 1, 600}}) {
          parts.push_back(r);
          picture.FillRect(Bounds(r.x, r.y, r.w, r.h), static_cast<Pixel>(random()));
        }
      }
      // All fills of a round are done before any part is scaled, so a window pixel lying across
      // two parts sees both in their final state.
      for (const SDL_Rect& p : parts) {
        const SDL_Rect written = scaler.Scale(picture.Pixels().data(), out, p);
        const Rect fit = FitPicture(c.w, c.h);
        // An empty result has no position to check; any other must stay within the fitted
        // rectangle, off the bars.
        if (written.w > 0) {
          EXPECT_GE(written.x, fit.Left);
          EXPECT_LE(written.x + written.w, fit.Right);
          EXPECT_GE(written.y, fit.Top);
          EXPECT_LE(written.y + written.h, fit.Bottom);
        }
      }
      // The target is carried from round to round while this one is made anew, so a pixel missed
      // in an early round still shows up later.
      SDL_Surface* want = WholeScaled(picture, c.w, c.h, c.format);
      ASSERT_EQ(Difference(out, want), "") << "after " << n + 1 << " rounds of parts";
      SDL_FreeSurface(want);
    }
    SDL_FreeSurface(out);
  }
}

TEST(PictureScaler, EachWindowPixelIsTheMeanOfThePicturePixelsItCovers) {
  // Twice the size: every picture pixel becomes two by two window pixels of
  // its own colour. 2.4 times: a one-pixel line keeps at least one window
  // pixel of its full colour, with at most one mixed pixel either side.
  Surface picture;
  picture.Fill(Rgb565(0, 0, 0));
  // Right and bottom edges are exclusive: this is column 401 alone, and the next line is row 301
  // alone.
  picture.FillRect({401, 0, 402, 600}, Rgb565(255, 255, 255));
  picture.FillRect({0, 301, 800, 302}, Rgb565(255, 0, 0));
  for (const int w : {1600, 1920}) {
    SCOPED_TRACE(w);
    const int h = w * 3 / 4;
    SDL_Surface* out = WholeScaled(picture, w, h, SDL_PIXELFORMAT_RGB888);
    int full = 0, mixed = 0;
    for (int x = 0; x < w; ++x) {
      // Window row 10 lies far above the red line, so only the white column counts. The mask drops
      // the unused top byte.
      const std::uint32_t p = PixelAt(out, x, 10) & 0xFFFFFF;
      full += p == 0xFFFFFF;
      mixed += p != 0xFFFFFF && p != 0;
      // Each window pixel's colour: the share of the line it covers.
      const double from = x * 800.0 / w, to = (x + 1) * 800.0 / w;
      // At 1600 pixels 802 and 803 lie wholly in the line. At 1920 a window pixel covers 0.4167 of
      // a picture pixel: 962 has a share of 0.6, 963 all of it and 964 a share of 0.8, so one is
      // full and two are mixed.
      const double share = std::max(0.0, std::min(to, 402.0) - std::max(from, 401.0)) / (to - from);
      EXPECT_NEAR(static_cast<double>(p & 0xFF), share * 255, 1.5) << "at " << x;
    }
    EXPECT_GE(full, w == 1600 ? 2 : 1);
    EXPECT_LE(mixed, w == 1600 ? 0 : 2);
    SDL_FreeSurface(out);
  }
}

TEST(PictureScaler, SixteenBitSurfacesAreLeftToSdl) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 16, SDL_PIXELFORMAT_RGB565);
  PictureScaler scaler;
  // Prepare tells through its result that it does not serve this format, so callers need to look
  // at it before they call Scale.
  EXPECT_FALSE(scaler.Prepare(out, FitPicture(1024, 768)));
  SDL_FreeSurface(out);
}

}  // namespace
}  // namespace kelvaro

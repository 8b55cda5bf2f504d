/*
 * Checks TintRect on RGB 5-6-5 pixels: one test compares the result for the whole 16-bit range
 * with a mix worked out here, the other checks that a rectangle reaching over the edges changes
 * only its visible part.
 */
#include "ui/tint.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

// Every channel of every pixel value moves `alpha` of 255 parts towards the
// colour's, rounded down.
TEST(TintRect, EveryPixelValueMixesEachChannelTowardsTheColour) {
  struct Case {
    Pixel color;
    int alpha;
  } cases[] = {{0, 110}, {0, 0}, {0, 255}, {Rgb565(255, 255, 255), 37}, {Rgb565(200, 40, 90), 200}};
  for (const Case& c : cases) {
    Surface s(256, 256);
    // 256 by 256 is 65536 pixels, so each 16-bit value stands in the surface once, at the index
    // equal to itself.
    for (int i = 0; i < 65536; ++i) s.Pixels()[static_cast<std::size_t>(i)] = static_cast<Pixel>(i);
    TintRect(s, Bounds(0, 0, 256, 256), c.color, c.alpha);
    const int keep = 255 - c.alpha;
    // The division drops the fraction: a channel of 0 moved towards 31 at alpha 37 gives 31 * 37 /
    // 255 = 1147 / 255, so 4.
    const auto mix = [&](int v, int to) { return (v * keep + to * c.alpha) / 255; };
    for (int i = 0; i < 65536; ++i) {
      const int r = mix(i >> 11, c.color >> 11), g = mix((i >> 5) & 63, (c.color >> 5) & 63),
                b = mix(i & 31, c.color & 31);
      ASSERT_EQ(s.Pixels()[static_cast<std::size_t>(i)],
                static_cast<Pixel>((r << 11) | (g << 5) | b))
          << i << " alpha " << c.alpha;
    }
  }
}

TEST(TintRect, OnlyTheClippedRectangleChanges) {
  Surface s(10, 10);
  s.Fill(Rgb565(255, 255, 255));
  // From x = -5 a width of 7 ends before column 2, and from y = 8 only rows 8 and 9 exist. Alpha
  // 255 keeps nothing of the white.
  TintRect(s, Bounds(-5, 8, 7, 10), 0, 255);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(s.At(x, y), x < 2 && y >= 8 ? 0 : Rgb565(255, 255, 255)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace kelvaro

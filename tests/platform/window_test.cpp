/*
 * Checks the arithmetic between window and picture: the centred fit of an 800 by 600 picture, and
 * window points taken back into it.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(FitPicture, KeepsTheAspectWithBarsCentred) {
  EXPECT_EQ(FitPicture(800, 600), (Rect{0, 0, 800, 600}));
  // The smaller scale wins: 1280 / 800 = 1.6 gives 960 rows, leaving 64, so 32 above and below.
  EXPECT_EQ(FitPicture(1280, 1024), (Rect{0, 32, 1280, 992}));
  EXPECT_EQ(FitPicture(1920, 1080), (Rect{240, 0, 1680, 1080}));
  EXPECT_EQ(FitPicture(0, 0), Rect{});
}

TEST(MapToPicture, WindowPointsBecomeSurfacePoints) {
  struct Case {
    int wx, wy, winW, winH, x, y;
  };
  // Points round down, in the bars too: (10 - 32) / 1.6 = -13.75 becomes -14, not -13.
  for (const Case c : {Case{0, 32, 1280, 1024, 0, 0}, Case{1279, 991, 1280, 1024, 799, 599},
                       Case{640, 512, 1280, 1024, 400, 300}, Case{10, 10, 1280, 1024, 6, -14},
                       Case{240, 0, 1920, 1080, 0, 0}, Case{100, 500, 1920, 1080, -78, 277},
                       Case{799, 599, 800, 600, 799, 599}}) {
    int x = 0, y = 0;
    MapToPicture(c.wx, c.wy, c.winW, c.winH, x, y);
    EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
  }
}

}  // namespace
}  // namespace kelvaro

/*
 * Checks the calls that copy, stretch and blend pictures from an image list onto a 16-bit surface.
 * Most tests draw a small made-up picture on plain blue and compare pixels with what a simple
 * formula gives for each place. Key colours, clipping at the edges and the cutting of a picture
 * into patterns are tried along the way. The later tests draw a keyed strip, over numbered pixels
 * or in two sizes, so that a pixel read from or written to the wrong place shows up.
 */
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_pictures.h"

namespace kelvaro {
namespace {

using test::kKeyRgb;
using test::ListOf;
using test::Put;
using test::Solid;

constexpr Pixel kBack = Rgb565(0, 0, 255);
constexpr Pixel kRed = Rgb565(255, 0, 0);
constexpr Pixel kGreen = Rgb565(0, 255, 0);

Surface Blue(int w = kScreenWidth, int h = kScreenHeight) {
  Surface s(w, h);
  s.Fill(kBack);
  return s;
}

// A red 4 x 4 square with a fuchsia pixel at (1, 1).
Bitmap KeyedSquare() {
  Bitmap b = Solid(4, 4, 0xFF0000);
  Put(b, 1, 1, kKeyRgb);
  return b;
}

TEST(DrawImage, TransparentItemSkipsKeyPixelsOpaqueItemCopiesThem) {
  for (const bool transparent : {true, false}) {
    Surface s = Blue();
    DrawImage(s, ListOf(KeyedSquare(), transparent), 0, 10, 20);
    EXPECT_EQ(s.At(10, 20), kRed);
    EXPECT_EQ(s.At(13, 23), kRed);
    // (11, 21) is the square's own (1, 1), the key pixel. The two checks after it lie just outside
    // the square, which covers columns 10 to 13.
    EXPECT_EQ(s.At(11, 21), transparent ? kBack : PixelFromRgb(kKeyRgb)) << transparent;
    EXPECT_EQ(s.At(14, 20), kBack);
    EXPECT_EQ(s.At(9, 20), kBack);
  }
}

TEST(DrawImage, KeyIsMatchedOnTheBitmapsOwnColours) {
  // 0xFA00FA rounds to the same 16-bit value as fuchsia but is not the key.
  Bitmap b = Solid(2, 1, kKeyRgb);
  // Were the key compared after the change to 16 bits, this pixel would vanish with its neighbour.
  // Expecting it on the surface ties the comparison to the 24-bit colours.
  Put(b, 1, 0, 0xFA00FA);
  Surface s = Blue();
  DrawImage(s, ListOf(b), 0, 0, 0);
  EXPECT_EQ(s.At(0, 0), kBack);
  EXPECT_EQ(s.At(1, 0), PixelFromRgb(0xFA00FA));
}

TEST(DrawImage, ClipsAtAllFourEdges) {
  struct Case {
    int x, y;      // where the 4 x 4 square goes
    int inX, inY;  // a surface pixel it covers
  };
  const Surface ref = Blue(20, 10);
  // One case for each edge and two for corners. At {-2, 3} columns 0 and 1 of the surface are
  // left, over rows 3 to 6, so 8 pixels are drawn; at {17, 7} it is 3 by 3, so 9.
  for (const Case c : {Case{-2, 3, 0, 3}, Case{18, 3, 19, 4}, Case{5, -3, 5, 0}, Case{5, 8, 6, 9},
                       Case{-3, -3, 0, 0}, Case{17, 7, 19, 9}}) {
    Surface s = ref;
    DrawImage(s, ListOf(Solid(4, 4, 0xFF0000)), 0, c.x, c.y);
    int drawn = 0;
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        const bool inside = x >= c.x && x < c.x + 4 && y >= c.y && y < c.y + 4;
        EXPECT_EQ(s.At(x, y), inside ? kRed : kBack)
            << c.x << "," << c.y << " at " << x << "," << y;
        drawn += inside;
      }
    }
    // Guards the cases themselves: one that missed the surface would pass the loop above without
    // testing any drawing.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(s.At(c.inX, c.inY), kRed);
  }
  // Wholly outside, and far outside: nothing, and no fault.
  for (const auto& [x, y] : {std::pair{-4, 0}, {20, 0}, {0, -4}, {0, 10}, {1 << 30, 1 << 30}}) {
    Surface s = ref;
    DrawImage(s, ListOf(Solid(4, 4, 0xFF0000)), 0, x, y);
    EXPECT_EQ(s.Pixels(), ref.Pixels());
  }
}

TEST(DrawImage, EmptyItemOrMissingIndexDrawsNothing) {
  const Surface ref = Blue(20, 10);
  Surface s = ref;
  ImageList list;
  // Index 0 exists but has no picture, 1 is one past the end and -1 lies before the start. All
  // three calls have to leave the surface as it was.
  list.Add();  // no picture
  DrawImage(s, list, 0, 0, 0);
  DrawImage(s, list, 1, 0, 0);
  DrawImage(s, list, -1, 0, 0);
  StretchImage(s, list, 0, Bounds(0, 0, 5, 5));
  BlendImage(s, list, 0, Bounds(0, 0, 5, 5), 200);
  EXPECT_EQ(s.Pixels(), ref.Pixels());
}

TEST(ImageItem, PatternCountCountsWholeCellsOnly) {
  struct Case {
    int picW, picH, patW, patH, count;
  };
  // Columns times rows, each rounded down: 250 / 60 = 4 and 120 / 60 = 2 give 8, while a height of
  // 119 leaves one row and gives 4. A pattern size of 0 stands for the picture's full extent, so 0
  // by 60 gives 1 * 2 = 2. A picture smaller than its pattern has none.
  for (const Case c :
       {Case{240, 120, 60, 60, 8}, Case{250, 120, 60, 60, 8}, Case{250, 119, 60, 60, 4},
        Case{240, 120, 0, 0, 1}, Case{240, 120, 0, 60, 2}, Case{50, 50, 60, 60, 0}}) {
    ImageList list = ListOf(Solid(c.picW, c.picH, 0));
    list[0].PatternWidth = c.patW;
    list[0].PatternHeight = c.patH;
    EXPECT_EQ(list[0].PatternCount(), c.count) << c.picW << "x" << c.picH;
  }
  ImageItem empty;
  empty.PatternWidth = 60;
  empty.PatternHeight = 60;
  EXPECT_EQ(empty.PatternCount(), 0);
}

TEST(DrawPattern, TakesCellsLeftToRightThenTopToBottom) {
  Bitmap b = Solid(4, 4, 0);
  const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  for (int y = 0; y < 4; ++y) {
    // Paints four 2 x 2 cells: pixel (2, 1) takes colour 1, pixel (1, 3) colour 2.
    for (int x = 0; x < 4; ++x) Put(b, x, y, colours[(y / 2) * 2 + x / 2]);
  }
  ImageList list = ListOf(b);
  list[0].PatternWidth = 2;
  list[0].PatternHeight = 2;
  // Runs one past the last cell on purpose: pattern 4 has to come round to cell 0, hence the p % 4
  // below.
  for (int p = 0; p < 5; ++p) {
    Surface s = Blue(4, 4);
    DrawPattern(s, list[0], p, 1, 1);
    EXPECT_EQ(s.At(1, 1), PixelFromRgb(colours[p % 4])) << p;
    EXPECT_EQ(s.At(2, 2), PixelFromRgb(colours[p % 4])) << p;
    EXPECT_EQ(s.At(3, 3), kBack);
  }
}

TEST(StretchImage, ScalesToFillTheRectangle) {
  Bitmap b = Solid(2, 2, 0xFF0000);
  Put(b, 1, 0, 0x00FF00);
  Put(b, 0, 1, kKeyRgb);
  Surface s = Blue(10, 10);
  StretchImage(s, ListOf(b), 0, Bounds(2, 2, 4, 6));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      Pixel want = kBack;
      if (x >= 2 && x < 6 && y >= 2 && y < 8) {
        // The 2 x 2 picture fills 4 by 6 pixels, so a source pixel becomes 2 wide and 3 high. (5,
        // 4) gives sx = 1, sy = 0, green; (3, 5) gives sx = 0, sy = 1, the key pixel, where the
        // blue stays.
        const int sx = (x - 2) / 2, sy = (y - 2) / 3;
        want = sy == 0 ? (sx == 0 ? kRed : kGreen) : (sx == 0 ? kBack : kRed);
      }
      EXPECT_EQ(s.At(x, y), want) << x << "," << y;
    }
  }
  // Clipped, and shrunk.
  Surface t = Blue(10, 10);
  // The rectangle spans x -2 to 1 and y 7 to 10, of which columns 0 and 1 and rows 7 to 9 are on
  // the surface.
  StretchImage(t, ListOf(Solid(8, 8, 0xFF0000)), 0, Bounds(-2, 7, 4, 4));
  EXPECT_EQ(t.At(0, 7), kRed);
  EXPECT_EQ(t.At(1, 9), kRed);
  EXPECT_EQ(t.At(2, 9), kBack);
  EXPECT_EQ(t.At(0, 6), kBack);
}

TEST(StretchImage, EachPixelComesFromTheSourcePixelItsPlaceScalesTo) {
  // A picture whose pixels all differ, stretched up, down and by odd ratios,
  // partly off the surface: pixel (x, y) of the rectangle shows source pixel
  // (x * w / rw, y * h / rh), rounded down.
  constexpr int w = 13, h = 7;
  Bitmap b = Solid(w, h, 0);
  for (int y = 0; y < h; ++y) {
    // The largest values are 192, 192 and 144, so no channel spills into the next.
    for (int x = 0; x < w; ++x)
      Put(b, x, y, static_cast<std::uint32_t>((x * 16) << 16 | (y * 32) << 8 | (x + y) * 8));
  }
  const ImageList list = ListOf(b, false);
  // The fourth rectangle runs off both sides of the 48-pixel surface, the fifth off its top and
  // bottom while keeping the picture's own width.
  const Rect rects[] = {Bounds(0, 0, 40, 21), Bounds(-9, -5, 37, 23), Bounds(3, 2, 5, 3),
                        Bounds(-40, 1, 97, 11), Bounds(2, -3, 13, 60)};
  for (const Rect& r : rects) {
    Surface s = Blue(48, 40);
    StretchImage(s, list, 0, r);
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, 40); ++y) {
      for (int x = std::max(r.Left, 0); x < std::min(r.Right, 48); ++x) {
        // Places are measured from the rectangle's edge, not from where clipping begins. For
        // Bounds(-9, -5, 37, 23), surface pixel (0, 0) takes sx = 9 * 13 / 37 = 3 and sy = 5 * 7 /
        // 23 = 1.
        const int sx = (x - r.Left) * w / r.Width(), sy = (y - r.Top) * h / r.Height();
        ASSERT_EQ(s.At(x, y), PixelFromRgb(b.pixels[static_cast<std::size_t>(sy * w + sx)]))
            << r.Left << "," << r.Top << " " << r.Width() << "x" << r.Height() << " at " << x << ","
            << y;
      }
    }
  }
}

TEST(BlendImage, AlphaZeroLeavesTheSurfaceFullAlphaCoversIt) {
  Bitmap b = Solid(2, 2, 0xFF0000);
  Put(b, 1, 1, kKeyRgb);
  const ImageList list = ListOf(b);

  const Surface ref = Blue(6, 6);
  Surface s = ref;
  BlendImage(s, list, 0, Bounds(0, 0, 4, 4), 0);
  EXPECT_EQ(s.Pixels(), ref.Pixels());

  BlendImage(s, list, 0, Bounds(0, 0, 4, 4), 255);
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_EQ(s.At(3, 0), kRed);
  // Doubled in size, the key pixel (1, 1) covers columns and rows 2 and 3.
  EXPECT_EQ(s.At(3, 3), kBack);  // keyed
  EXPECT_EQ(s.At(4, 0), kBack);

  Surface half = ref;
  BlendImage(half, list, 0, Bounds(0, 0, 4, 4), 128);
  const Pixel p = half.At(0, 0);
  // The top five bits are red, the lowest five blue. Half of 31 is 15.5, and the tolerance of 1
  // leaves the exact rounding to the blend.
  const int r = p >> 11, bl = p & 0x1F;
  EXPECT_NEAR(r, 16, 1);
  EXPECT_NEAR(bl, 15, 1);
  EXPECT_EQ(half.At(3, 3), kBack);
}

TEST(ImageItem, NewKeyColourAfterLoadingIsHonoured) {
  Bitmap b = Solid(2, 1, 0xFF0000);
  Put(b, 1, 0, 0x00FF00);
  ImageList list = ListOf(b);
  // The key changes when the picture is already in the list, so nothing worked out from the
  // earlier key may be used for the drawing that follows.
  list[0].TransparentColor = clLime;
  Surface s = Blue(2, 1);
  DrawImage(s, list, 0, 0, 0);
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_EQ(s.At(1, 0), kBack);
}

TEST(MouseOver, StrictlyInsideTheItemsRectangle) {
  ImageList list = ListOf(Solid(10, 5, 0));
  ImageItem& item = list[0];
  item.Left = 100;
  item.Top = 50;
  struct Case {
    int x, y;
    bool over;
  };
  // The rectangle's own edges do not count: from Left = 100 and a width of 10, x is over from 101
  // to 109; from Top = 50 and a height of 5, y is over from 51 to 54.
  for (const Case c : {Case{100, 52, false}, Case{103, 50, false}, Case{101, 51, true},
                       Case{109, 54, true}, Case{110, 52, false}, Case{105, 55, false}}) {
    EXPECT_EQ(MouseOver(item, c.x, c.y), c.over) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// A 2-column strip of 3 x 3 patterns, keyed pixels scattered over it.
ImageList KeyedStrip(bool transparent) {
  Bitmap b = test::Solid(6, 6, 0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // The rule for key pixels is repeated in the test that draws this strip; change both
      // together. (0, 0) and (1, 1) are keyed, as 0 and 8 divide by 4.
      test::Put(b, x, y, (x * 5 + y * 3) % 4 == 0 ? kKeyRgb : 0x102030u * (1 + x + 6 * y));
    }
  }
  ImageList list = ListOf(b, transparent);
  list[0].PatternWidth = list[0].PatternHeight = 3;
  return list;
}

Surface Numbered(int w, int h) {
  Surface s(w, h);
  // On the 8 x 8 surfaces used here the largest value is 63 * 977 = 61551, which fits in 16 bits,
  // so no two pixels are alike and a shifted one cannot go unnoticed.
  for (std::size_t i = 0; i < s.Pixels().size(); ++i) s.Pixels()[i] = static_cast<Pixel>(i * 977);
  return s;
}

// Each pattern of a keyed strip, clipped at every edge, copies exactly its
// pattern's drawn pixels.
TEST(DrawPattern, KeyedPatternsCopyTheirOwnDrawnPixelsWhereverClipped) {
  for (const bool transparent : {true, false}) {
    const ImageList list = KeyedStrip(transparent);
    const ImageItem& item = list[0];
    for (int pattern = 0; pattern < 4; ++pattern) {
      // In turn: whole, cut at the left, only the last pixel left, cut at the right, cut at the
      // bottom, only the first pixel left.
      for (const auto& [x, y] : {std::pair{2, 2}, {-1, 1}, {-2, -2}, {6, 2}, {4, 6}, {7, 7}}) {
        Surface s = Numbered(8, 8), expected = Numbered(8, 8);
        DrawPattern(s, item, pattern, x, y);
        const Rect src = item.PatternRect(pattern);
        for (int dy = 0; dy < 3; ++dy) {
          for (int dx = 0; dx < 3; ++dx) {
            const int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= 8 || ty >= 8) continue;
            // Pattern 1 starts at picture column 3. Drawn at x = -1, its first visible column is
            // dx = 1, so surface column 0 shows picture column 4.
            const int sx = src.Left + dx, sy = src.Top + dy;
            if (transparent && (sx * 5 + sy * 3) % 4 == 0) continue;
            // Taken from the item's converted picture, so the test judges where pixels land and
            // not how colours are converted.
            expected.Set(tx, ty, item.Picture.Row(sy)[sx]);
          }
        }
        EXPECT_EQ(s.Pixels(), expected.Pixels())
            << transparent << " pattern " << pattern << " at " << x << "," << y;
      }
    }
  }
}

// Mixed in at its own size, a picture gives the pixels the scaled way gives
// at twice the size on every other pixel, over the same plain ground.
TEST(BlendImage, AtItsOwnSizeAsTheScaledWayGivesIt) {
  for (const bool transparent : {true, false}) {
    const ImageList list = KeyedStrip(transparent);
    // 1 and 254 lie next to the ends 0 and 255, which have a test of their own above.
    for (const int alpha : {1, 100, 128, 254}) {
      for (const auto& [x, y] : {std::pair{1, 1}, {-2, 0}, {0, -1}, {6, 6}}) {
        Surface own(8, 8), twice(16, 16);
        own.Fill(kBack);
        twice.Fill(kBack);
        BlendImage(own, list, 0, Bounds(x, y, 3, 3), alpha);
        BlendImage(twice, list, 0, Bounds(0, 0, 6, 6), alpha);
        for (int dy = 0; dy < 3; ++dy) {
          for (int dx = 0; dx < 3; ++dx) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= 8 || y + dy >= 8) continue;
            // Place (2 * dx, 2 * dy) of the doubled rectangle scales to the same source pixel as
            // (dx, dy) of the small one. The two read different spots of their surfaces, so the
            // comparison holds only over one plain colour.
            EXPECT_EQ(own.At(x + dx, y + dy), twice.At(2 * dx, 2 * dy))
                << transparent << " alpha " << alpha << " at " << x + dx << "," << y + dy;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvaro

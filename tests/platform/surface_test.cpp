// The surface knows where drawing went: every drawing operation marks the
// blocks it wrote, and any write it cannot place spoils the map.
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/draw.h"
#include "platform/pixel_layer.h"
#include "platform/text.h"
#include "test_pictures.h"

namespace kelvaro {
namespace {

using test::kKeyRgb;
using test::ListOf;
using test::Put;
using test::Solid;
using test::Striped;

// Each row of the map is one 64-bit word with a bit per block, the lowest bit for the leftmost
// block: with 16-pixel blocks, x = 20 tests bit 1.
bool Marked(const DamageMap& map, int x, int y) {
  const std::uint64_t row = map.Rows()[static_cast<std::size_t>(y)];
  return ((row >> (x / map.BlockWidth())) & 1) != 0;
}

// Compares the surface before and after each operation and requires a mark on every pixel that
// changed. The check runs one way only: a marked pixel may be unchanged, because marks cover whole
// blocks.
TEST(SurfaceDamage, EveryDrawingOperationMarksEachPixelItWrote) {
  Bitmap keyed = Solid(30, 20, 0x00FF00);
  // Every second pixel of row 5 gets the key colour, so the transparent drawing has to handle gaps
  // inside a row.
  for (int x = 0; x < 30; x += 2) Put(keyed, x, 5, kKeyRgb);
  const ImageList keyedList = ListOf(keyed);
  const ImageList opaqueList = ListOf(Solid(25, 25, 0x0000FF), false);
  TtfText text{GameFontPath(test::GameDir())};
  PixelLayer layer;
  ASSERT_TRUE(layer.Capture(Surface(200, 100), [&](Surface& t) {
    DrawImage(t, keyedList, 0, 150, 70);
    t.FillRect({3, 3, 9, 90}, 0x1234);
  }));
  struct Case {
    const char* what;
    std::function<void(Surface&)> draw;
  };
  // Several targets cross an edge on purpose, so the marks are also checked where drawing is
  // clipped: the first picture spans x 185 to 215 on a surface 200 wide.
  const Case cases[] = {
      {"a keyed picture over the right edge",
       [&](Surface& s) { DrawImage(s, keyedList, 0, 185, 40); }},
      {"an opaque picture over the top left",
       [&](Surface& s) { DrawImage(s, opaqueList, 0, -5, -7); }},
      {"a stretched picture",
       [&](Surface& s) {
         StretchImage(s, keyedList, 0, {40, 10, 101, 63});
       }},
      {"a blend at its own size",
       [&](Surface& s) {
         // The target is 30 x 20, the picture's own size, whereas the next case scales 25 x 25 up
         // to 70 x 39.
         BlendImage(s, keyedList, 0, {70, 50, 100, 70}, 90);
       }},
      {"a scaled blend",
       [&](Surface& s) {
         BlendImage(s, opaqueList, 0, {20, 60, 90, 99}, 200);
       }},
      {"a text", [&](Surface& s) { s.Text = &text, WriteText(s, 17, 33, "Far Away Moon"); }},
      {"a filled rectangle",
       [&](Surface& s) {
         s.FillRect({-4, 90, 48, 140}, 0x0F0F);
       }},
      {"a layer", [&](Surface& s) { layer.Draw(s); }},
      {"the whole surface", [&](Surface& s) { s.Fill(0x4321); }},
  };
  for (const Case& c : cases) {
    const Surface before = Striped(200, 100, 3);
    Surface s = before;
    // Starts after the striped background is in place, so the map holds only what the case draws.
    s.StartDamage();
    const std::uint64_t writes = s.Writes();
    c.draw(s);
    EXPECT_GT(s.Writes(), writes) << c.what;
    DamageMap map;
    ASSERT_TRUE(s.StopDamage(map)) << c.what;
    int changed = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (s.At(x, y) == before.At(x, y)) continue;
        ++changed;
        ASSERT_TRUE(Marked(map, x, y)) << c.what << ": " << x << "," << y << " unmarked";
      }
    }
    // Without this, an operation that drew nothing would pass the loop above.
    EXPECT_GT(changed, 0) << c.what;
  }
}

TEST(SurfaceDamage, WritesTheSurfaceCannotPlaceSpoilTheMap) {
  struct Case {
    const char* what;
    std::function<void(Surface&)> write;
  };
  // Has the same size as the surface it is assigned to, so a change of size cannot be what spoils
  // the map.
  const Surface other(64, 32);
  const Case cases[] = {
      {"a row", [](Surface& s) { s.Row(3)[4] = 1; }},
      {"the pixels", [](Surface& s) { s.Pixels()[9] = 1; }},
      {"a pixel", [](Surface& s) { s.Set(1, 1, 1); }},
      {"another surface assigned", [&](Surface& s) { s = other; }},
  };
  for (const Case& c : cases) {
    Surface s(64, 32);
    s.StartDamage();
    const std::uint64_t writes = s.Writes();
    c.write(s);
    // The write count still rises when the place is unknown, so a reader of the count notices
    // these writes too.
    EXPECT_GT(s.Writes(), writes) << c.what;
    DamageMap map;
    EXPECT_FALSE(s.StopDamage(map)) << c.what;
  }
  // Reading writes nothing; a copy keeps a log of its own, and a map is only
  // whole while it is being made.
  Surface s(64, 32);
  const std::uint64_t writes = s.Writes();
  // as_const picks the const Pixels(); the non-const one hands out writable pixels and counts as a
  // write, as the case above shows.
  std::ignore = std::as_const(s).Pixels()[0] + s.At(2, 2);
  Surface copy = s;
  copy.Row(0)[0] = 5;
  EXPECT_EQ(s.Writes(), writes);
  DamageMap map;
  // StartDamage was not called on this surface, so there is no map to hand over.
  EXPECT_FALSE(s.StopDamage(map));
}

// WrittenSinceLook gives null when the log cannot vouch for the whole surface, and an empty map
// when nothing was written; a reader must treat null as written anywhere. LookedAt starts a fresh
// log, even after a write that spoiled the last one.
TEST(SurfaceDamage, TheReaderLearnsWhereItWasWrittenSinceItLooked) {
  Surface s(64, 32);
  s.FillRect({0, 0, 64, 32}, 7);
  EXPECT_EQ(s.WrittenSinceLook(), nullptr);  // never looked at
  s.LookedAt();
  ASSERT_NE(s.WrittenSinceLook(), nullptr);
  EXPECT_EQ(s.WrittenSinceLook()->MarkedPixels(), 0u);
  s.FillRect({20, 3, 30, 5}, 9);
  ASSERT_NE(s.WrittenSinceLook(), nullptr);
  // The fill covers only 10 x 2 pixels, but x 20 to 29 lies in the block from 16 to 31, and the
  // whole block counts in each row.
  EXPECT_EQ(s.WrittenSinceLook()->MarkedPixels(), 2u * 16);  // block 1, rows 3 and 4
  s.Set(0, 0, 1);
  EXPECT_EQ(s.WrittenSinceLook(), nullptr);  // a write it cannot place
  s.LookedAt();
  ASSERT_NE(s.WrittenSinceLook(), nullptr);
  EXPECT_EQ(s.WrittenSinceLook()->MarkedPixels(), 0u);
  const Surface copy = s;
  EXPECT_EQ(copy.WrittenSinceLook(), nullptr);  // a copy has not been looked at
  // Assignment drops the look that s had, since its pixels are replaced.
  s = copy;
  EXPECT_EQ(s.WrittenSinceLook(), nullptr);
}

TEST(DamageMap, StretchesCoverTheMarkedBlocksRowByRow) {
  using Stretch = std::tuple<int, int, int>;  // y, x0, x1
  const auto stretches = [](const DamageMap& m) {
    std::vector<Stretch> out;
    // Neighbouring marked blocks come out joined as one stretch, while a gap starts a new one.
    m.ForEachStretch([&](int y, int x0, int x1) { out.emplace_back(y, x0, x1); });
    return out;
  };
  DamageMap m;
  m.Reset(800, 4);
  EXPECT_EQ(m.BlockWidth(), 16);
  m.Add(Rect{17, 0, 33, 1});        // blocks 1 and 2
  m.Add(Rect{790, 0, 800, 1});      // the last block ends with the row
  // Start and length count pixels through the rows: from 1595, 810 pixels reach 2404, which is x
  // 795 to 799 of row 1, row 2, and x 0 to 4 of row 3.
  m.AddRun(2 * 800 - 5, 800 + 10);  // end of row 1, all of row 2, start of row 3
  EXPECT_EQ(stretches(m), (std::vector<Stretch>{
                              {0, 16, 48}, {0, 784, 800}, {1, 784, 800}, {2, 0, 800}, {3, 0, 16}}));
  EXPECT_EQ(m.MarkedPixels(), 32u + 16 + 16 + 800 + 16);

  // A wide surface takes wider blocks, so a row is still one word.
  DamageMap wide;
  wide.Reset(4000, 2);
  // 4000 / 64 is 62.5, rounded up to 63. The last of the 64 blocks starts at 3969 and holds only
  // 31 pixels, so the stretch has to end at 4000, not at 64 * 63 = 4032.
  EXPECT_EQ(wide.BlockWidth(), 63);
  wide.Add(Rect{0, 1, 4000, 2});
  EXPECT_EQ(stretches(wide), (std::vector<Stretch>{{1, 0, 4000}}));
}

}  // namespace
}  // namespace kelvaro

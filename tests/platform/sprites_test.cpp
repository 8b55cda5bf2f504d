/*
 * Checks hit-testing, drawing order and animation of sprites held by a SpriteEngine. The drawing
 * tests use solid colours, so one pixel of a small Surface tells which sprite or frame was shown.
 * References returned by Add are used after further calls to Add, so they must stay valid as the
 * engine grows.
 */
#include "platform/sprites.h"

#include <gtest/gtest.h>

#include "test_pictures.h"

namespace kelvaro {
namespace {

using test::ListOf;
using test::Solid;

TEST(ImageSprite, HitTestIncludesTheEdges) {
  const ImageList list = ListOf(Solid(10, 5, 0));
  SpriteEngine engine;
  ImageSprite& sprite = engine.Add(list, 0, 100, 50);
  struct Case {
    int x, y;
    bool hit;
  };
  // The picture fills x 100 to 109 and y 50 to 54, yet (110, 55) is a hit: the right and bottom
  // bounds are inclusive.
  for (const Case c : {Case{100, 50, true}, Case{110, 55, true}, Case{99, 52, false},
                       Case{111, 52, false}, Case{105, 49, false}, Case{105, 56, false}}) {
    EXPECT_EQ(sprite.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  }
}

TEST(SpriteEngine, LowerDepthsAreDrawnFirstInvisibleOnesNotAtAll) {
  ImageList list;
  LoadPicture(list.Add(), Solid(4, 4, 0xFF0000));
  LoadPicture(list.Add(), Solid(4, 4, 0x00FF00));
  LoadPicture(list.Add(), Solid(4, 4, 0xFFFFFF));
  SpriteEngine engine;
  // Added as depths 5, 1, 9, so drawing in insertion order would leave red over green, and the
  // white one would cover both if drawn.
  engine.Add(list, 1, 0, 0, 5);  // green on top
  engine.Add(list, 0, 0, 0, 1);
  engine.Add(list, 2, 0, 0, 9).Visible = false;
  Surface s(8, 8);
  engine.Draw(s);
  EXPECT_EQ(s.At(0, 0), Rgb565(0, 255, 0));
}

TEST(SpriteEngine, MoveAdvancesTheAnimationThenDrawShowsItsFrame) {
  Bitmap b = Solid(8, 2, 0);
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 2; ++y) test::Put(b, x, y, x < 2 ? 0xFF0000 : x < 4 ? 0x00FF00 : 0x0000FF);
  }
  ImageList list = ListOf(b);
  // Cuts the 8 x 2 picture into four frames: 0 red, 1 green, 2 and 3 blue.
  list[0].PatternWidth = 2;
  list[0].PatternHeight = 2;
  SpriteEngine engine;
  ImageSprite& looped = engine.Add(list, 0, 0, 0);
  EXPECT_EQ(looped.AnimCount, 4);
  looped.AnimLooped = true;
  looped.AnimSpeed = 0.5;
  ImageSprite& once = engine.Add(list, 0, 4, 0);
  once.AnimSpeed = 1;
  ImageSprite& hidden = engine.Add(list, 0, 0, 0);
  hidden.AnimSpeed = 1;
  hidden.Visible = false;

  engine.Move(3);  // looped at 1.5, once at 3, hidden unmoved
  EXPECT_DOUBLE_EQ(looped.AnimPos, 1.5);
  EXPECT_DOUBLE_EQ(once.AnimPos, 3);
  EXPECT_DOUBLE_EQ(hidden.AnimPos, 0);
  Surface s(8, 2);
  // The fraction of a position is dropped, so 1.5 draws frame 1.
  engine.Draw(s);
  EXPECT_EQ(s.At(0, 0), Rgb565(0, 255, 0));  // frame 1
  EXPECT_EQ(s.At(4, 0), Rgb565(0, 0, 255));  // frame 3

  engine.Move(6);  // looped 4.5 wraps to 0.5; once stops on its last frame
  EXPECT_DOUBLE_EQ(looped.AnimPos, 0.5);
  EXPECT_DOUBLE_EQ(once.AnimPos, 3);
}

}  // namespace
}  // namespace kelvaro

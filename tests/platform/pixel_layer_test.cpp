/*
 * Checks a layer that records what drawing operations put on a surface and can lay the same pixels
 * again elsewhere. Capture runs the operations and tells whether they could be kept; Draw then
 * lays the result. The tests compare that with running the operations directly, and try blends, a
 * surface of another size and texts.
 */
#include "platform/pixel_layer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/draw.h"
#include "platform/text.h"
#include "test_pictures.h"

namespace kelvaro {
namespace {

using test::kKeyRgb;
using test::ListOf;
using test::Put;
using test::Solid;
using test::Striped;

TEST(PixelLayer, LaysExactlyWhatTheOperationsDrawOverAnyBackground) {
  // Red 5 x 3 with keyed pixels in its middle row and at a corner; black and
  // white pixels too, the colours a blank is filled with.
  Bitmap keyed = Solid(5, 3, 0xFF0000);
  Put(keyed, 1, 1, kKeyRgb);
  Put(keyed, 2, 1, kKeyRgb);
  Put(keyed, 4, 2, kKeyRgb);
  Put(keyed, 0, 0, 0x000000);
  Put(keyed, 3, 0, 0xFFFFFF);
  const ImageList list = ListOf(keyed);
  const ImageList wide = ListOf(Solid(40, 2, 0x00FF00), false);
  struct Case {
    const char* what;
    std::function<void(Surface&)> draw;
  } cases[] = {
      {"nothing", [](Surface&) {}},
      {"a keyed picture", [&](Surface& s) { DrawImage(s, list, 0, 3, 2); }},
      {"one over another",
       [&](Surface& s) { DrawImage(s, list, 0, 3, 2), DrawImage(s, list, 0, 5, 3); }},
      {"clipped at the edges",
       [&](Surface& s) { DrawImage(s, list, 0, -2, 9), DrawImage(s, list, 0, 18, -1); }},
      // Whole rows and the row ends after them join up.
      {"rows filled whole",
       [&](Surface& s) { DrawImage(s, wide, 0, 0, 4), DrawImage(s, wide, 0, -30, 6); }},
      {"a black fill", [](Surface& s) { s.FillRect(Bounds(2, 2, 4, 4), 0x0000); }},
      {"a white fill", [](Surface& s) { s.FillRect(Bounds(2, 2, 4, 4), 0xFFFF); }},
  };
  for (const Case& c : cases) {
    Surface like = Striped(20, 10, 3);
    PixelLayer layer;
    ASSERT_TRUE(layer.Capture(like, c.draw)) << c.what;
    // Neither seed is the one captured over, so any background pixel caught by the layer would
    // show as a difference.
    for (int seed : {0, 1000}) {
      Surface expected = Striped(20, 10, seed), laid = Striped(20, 10, seed);
      c.draw(expected);
      layer.Draw(laid);
      EXPECT_EQ(laid.Pixels(), expected.Pixels()) << c.what << " over " << seed;
    }
  }
}

TEST(PixelLayer, RefusesOperationsThatMixWithWhatLiesBeneath) {
  const ImageList list = ListOf(Solid(4, 4, 0x808080), false);
  PixelLayer layer;
  EXPECT_FALSE(layer.Capture(Surface(10, 10), [&](Surface& s) {
    DrawImage(s, list, 0, 0, 0);
    // The blend touches none of the opaque square, yet the whole capture is refused: a mixed pixel
    // depends on its background and has no fixed colour to store.
    BlendImage(s, list, 0, Bounds(5, 5, 4, 4), 128);
  }));
  EXPECT_TRUE(layer.Empty());
  EXPECT_EQ(layer.Bytes(), 0u);
  // Nothing is laid from a refused capture.
  Surface s = Striped(10, 10, 5);
  const std::vector<Pixel> before = s.Pixels();
  layer.Draw(s);
  EXPECT_EQ(s.Pixels(), before);
}

TEST(PixelLayer, LaysNothingOnASurfaceOfAnotherSize) {
  PixelLayer layer;
  ASSERT_TRUE(layer.Capture(Surface(10, 10), [](Surface& s) { s.Fill(0x1234); }));
  // Same height but two columns wider, so rows laid by the captured width would slant.
  Surface other = Striped(12, 10, 9);
  const std::vector<Pixel> before = other.Pixels();
  layer.Draw(other);
  EXPECT_EQ(other.Pixels(), before);
}

TEST(PixelLayer, LaysItsTextsAsTextsOnceEach) {
  TtfText text(GameFontPath(test::GameDir()));
  Surface like(200, 60);
  // Capturing needs the font, because the operations write text. The target further down is given
  // none, since the layer already holds the printed texts.
  like.Text = &text;
  like.KeepTextMarks = true;
  const auto names = [](Surface& s) {
    WriteText(s, 10, 10, "Obelis");
    WriteText(s, 10, 30, "Cleo");
  };
  PixelLayer layer;
  ASSERT_TRUE(layer.Capture(like, names));
  Surface s(200, 60);
  s.KeepTextMarks = true;
  s.Fill(Rgb565(0, 0, 255));
  layer.Draw(s);
  // Laying the same texts twice must leave two marks, not four.
  layer.Draw(s);
  ASSERT_EQ(s.TextMarks().size(), 2u);
  EXPECT_EQ(s.TextMarks()[0].print->text, "Obelis");
  EXPECT_EQ(s.TextMarks()[1].print->text, "Cleo");
  // Each still shows on the surface: its pixels are the ones it left.
  for (const TextMark& m : s.TextMarks()) {
    for (int y = m.box.Top; y < m.box.Bottom; ++y) {
      for (int x = m.box.Left; x < m.box.Right; ++x) {
        ASSERT_EQ(s.At(x, y), m.print->Drawn(x, y)) << m.print->text;
      }
    }
  }
}

}  // namespace
}  // namespace kelvaro

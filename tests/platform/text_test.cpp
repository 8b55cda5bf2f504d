#include "platform/text.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/draw.h"
#include "platform/system_fonts.h"
#include "test_pictures.h"

namespace kelvaro {
namespace {

class WriteTextTest : public ::testing::Test {
 protected:
  TtfText text{GameFontPath(test::GameDir())};
};

TEST_F(WriteTextTest, WritesOnAnOpaqueBoxOfTheBrushColour) {
  Surface s(200, 60);
  s.Fill(Rgb565(0, 0, 255));
  s.Text = &text;
  s.FontColor = clWhite;
  s.BrushColor = clRed;
  WriteText(s, 10, 20, "Hello");
  const TextImage& img = text.Render("Hello", 8, clWhite, clRed);
  ASSERT_GT(img.width, 10);
  ASSERT_GT(img.height, 8);
  EXPECT_EQ(s.At(10, 20), Rgb565(255, 0, 0));  // box corner
  int white = 0;
  for (int y = 20; y < 20 + img.height; ++y) {
    for (int x = 10; x < 10 + img.width; ++x) white += s.At(x, y) == Rgb565(255, 255, 255);
  }
  EXPECT_GT(white, 5);
  EXPECT_EQ(s.At(9, 20), Rgb565(0, 0, 255));
  EXPECT_EQ(s.At(10 + img.width, 20), Rgb565(0, 0, 255));
  EXPECT_EQ(s.At(10, 20 + img.height), Rgb565(0, 0, 255));
}

TEST_F(WriteTextTest, StatePersistsAndSizeChangesTheText) {
  Surface s(400, 100);
  s.Text = &text;
  s.FontSize = 16;
  s.BrushColor = clYellow;
  WriteText(s, 0, 0, "A");
  WriteText(s, 100, 0, "A");  // same state for the second call
  EXPECT_EQ(s.At(100, 0), Rgb565(255, 255, 0));
  EXPECT_GT(text.LineHeight(16), text.LineHeight(8));
  EXPECT_GT(text.TextWidth("Kelvaro", 16), text.TextWidth("Kelvaro", 8));
}

TEST_F(WriteTextTest, ClippedAtTheEdges) {
  Surface s(30, 10);
  s.Text = &text;
  s.BrushColor = clRed;
  WriteText(s, 20, 5, "Kelvaro Kelvaro");
  WriteText(s, -50, -5, "Kelvaro Kelvaro");
  EXPECT_EQ(s.At(20, 5), Rgb565(255, 0, 0));
  EXPECT_EQ(s.At(19, 9), 0);
}

// The game font has no Japanese: every such character would be the same box.
// Drawn from a system font, two characters look different, and the text keeps
// its line (one baseline, no taller than the two fonts' lines).
TEST_F(WriteTextTest, CharactersTheFontLacksComeFromASystemFont) {
  if (SystemFontFor(U'日').empty()) GTEST_SKIP() << "no system font draws 日";
  const TextImage& day = text.Render("日", 8, clWhite, clBlack);
  const TextImage& book = text.Render("本", 8, clWhite, clBlack);
  ASSERT_GT(day.width, 0);
  EXPECT_NE(day.pixels, book.pixels);
  const int latin = text.TextWidth("Chloé ", 8);
  EXPECT_EQ(text.TextWidth("Chloé 日本", 8), latin + text.TextWidth("日本", 8));
  const TextImage& mixed = text.Render("Chloé 日本", 8, clWhite, clBlack);
  EXPECT_EQ(mixed.width, text.TextWidth("Chloé 日本", 8));
  EXPECT_LE(mixed.height, 2 * text.LineHeight(8));
}

// The texts a surface keeps for a larger window: which still lie where they
// were written, and what lies beneath their letters.
TEST_F(WriteTextTest, TheSurfaceKeepsItsTextsUntilOpaqueDrawingCoversThem) {
  const ImageList opaque = test::ListOf(test::Solid(200, 40, 0x00FF00), false);
  const ImageList keyed = test::ListOf(test::Solid(200, 40, 0x00FF00));
  struct Case {
    const char* what;
    std::function<void(Surface&)> then;
    bool kept;
    Rect box;  // when kept; empty: the box written
  } cases[] = {
      {"nothing over it", [](Surface&) {}, true, {}},
      {"an opaque fill over all of it",
       [](Surface& s) {
         s.FillRect({0, 0, 200, 60}, 0);
       },
       false,
       {}},
      {"an opaque picture over all of it",
       [&](Surface& s) { DrawImage(s, opaque, 0, 5, 15); },
       false,
       {}},
      {"the same text again", [](Surface& s) { WriteText(s, 10, 20, "Hello"); }, true, {}},
      {"a fill over its left part, top to bottom",
       [](Surface& s) {
         s.FillRect({0, 0, 20, 60}, 0);
       },
       true,
       {20, 20, 0, 0}},
      {"a fill in its middle",
       [](Surface& s) {
         s.FillRect({14, 24, 18, 26}, 0);
       },
       true,
       {}},
      {"a keyed picture over it", [&](Surface& s) { DrawImage(s, keyed, 0, 5, 15); }, true, {}},
      {"the whole surface filled", [](Surface& s) { s.Fill(0); }, false, {}},
  };
  for (const Case& c : cases) {
    Surface s(200, 60);
    s.KeepTextMarks = true;
    s.Text = &text;
    s.Fill(Rgb565(0, 0, 255));
    WriteText(s, 10, 20, "Hello");
    ASSERT_EQ(s.TextMarks().size(), 1u);
    const Rect written = s.TextMarks()[0].box;
    c.then(s);
    ASSERT_EQ(s.TextMarks().size(), c.kept ? 1u : 0u) << c.what;
    if (!c.kept) continue;
    Rect want = written;
    if (c.box.Left) want.Left = c.box.Left;
    EXPECT_EQ(s.TextMarks()[0].box, want) << c.what;
    EXPECT_EQ(s.TextMarks()[0].print->text, "Hello");
  }
  // Without KeepTextMarks nothing is kept.
  Surface plain(200, 60);
  plain.Text = &text;
  WriteText(plain, 10, 20, "Hello");
  EXPECT_TRUE(plain.TextMarks().empty());
}

TEST_F(WriteTextTest, TextsTakenOffNewestFirstLeaveWhatLayBelowThem) {
  // A shadow, then the text over it: taking both off gives back the picture;
  // taking off the text alone leaves the shadow as it was written.
  Surface s(200, 60);
  s.KeepTextMarks = true;
  s.Text = &text;
  const Pixel ground = Rgb565(0, 0, 255);
  s.Fill(ground);
  s.FontColor = clGray;
  WriteTextOver(s, 11, 21, "Menu");
  const std::vector<Pixel> shadowOnly = s.Pixels();
  s.FontColor = clWhite;
  WriteTextOver(s, 10, 20, "Menu");
  const auto& marks = s.TextMarks();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_FALSE(marks[1].print->boxed);
  std::vector<Pixel> picture = s.Pixels();
  UnwriteTexts(marks.data() + 1, marks.data() + 2, picture.data(), 200, {0, 0, 200, 60});
  EXPECT_EQ(picture, shadowOnly);
  picture = s.Pixels();
  UnwriteTexts(marks.data(), marks.data() + 2, picture.data(), 200, {0, 0, 200, 60});
  EXPECT_EQ(picture, std::vector<Pixel>(picture.size(), ground));
}

TEST_F(WriteTextTest, SharpTextsAreLaidOutAsAtTheSurfacesSize) {
  // At twice the dots per inch a text is about twice as wide and high.
  const TextImage& small = text.Render("Kelvaro 1500", 9, clWhite, clBlack);
  const TextCoverage* sharp = text.Sharp("Kelvaro 1500", 9, 192);
  ASSERT_NE(sharp, nullptr);
  EXPECT_NEAR(sharp->width, 2 * small.width, 4);
  EXPECT_NEAR(sharp->height, 2 * small.height, 3);
  int inked = 0;
  for (std::uint8_t a : sharp->alpha) inked += a > 128;
  EXPECT_GT(inked, 50);
  EXPECT_EQ(text.Sharp("", 9, 192), nullptr);
}

TEST(TtfText, MissingFontIsAFileError) {
  try {
    TtfText t("/nonexistent/font.ttf");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Cannot open file /nonexistent/font.ttf");
  }
}

}  // namespace
}  // namespace kelvaro

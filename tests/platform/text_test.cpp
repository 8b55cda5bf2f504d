#include "platform/text.h"

#include <gtest/gtest.h>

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

#include "ui/top_lines.h"

#include <gtest/gtest.h>

#include "core/utf8.h"

namespace kelvaro {
namespace {

// Without a font every character is 6 pixels wide: a row of 60 takes 10.
TEST(TopLines, LongLinesWrapBetweenWordsOrBetweenCharacters) {
  struct Case {
    const char* line;
    int first, width;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"short", 60, 60, {"short"}},
      {"aaaa bbbb cccc", 60, 60, {"aaaa bbbb", "cccc"}},
      // A long word after a short one is cut rather than left alone.
      {"Al: xxxxxxxxxxxxxxxx", 60, 60, {"Al: xxxxxx", "xxxxxxxxxx"}},
      // Never inside a character.
      {"ééééé", 12, 12, {"éé", "éé", "é"}},
      // The first row is the narrower one, left of the chat box's label.
      {"aaaa bbbb", 30, 60, {"aaaa", "bbbb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapRows(nullptr, c.line, c.first, c.width), c.rows) << c.line;
  }
}

}  // namespace
}  // namespace kelvaro

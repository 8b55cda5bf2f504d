#include "core/utf8.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(TextCut, CountsAndCutsWholeCharacters) {
  EXPECT_EQ(CharCount("Zoë"), 3u);
  EXPECT_EQ(CutText("Zoë12", 3), "Zoë");
  // Ten bytes hold "Zoë" and five more letters but never half of the "ö".
  EXPECT_EQ(CutText("Zoëabcdeö", 20, 10), "Zoëabcde");
  EXPECT_EQ(CutText("Zoëabcdeöx", 20, 11), "Zoëabcdeö");
  EXPECT_EQ(CutText("", 5), "");
}

}  // namespace
}  // namespace kelvaro

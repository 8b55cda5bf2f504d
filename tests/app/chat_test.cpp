#include "app/chat.h"

#include <gtest/gtest.h>

#include "core/commands.h"
#include "core/utf8.h"
#include "ui/top_lines.h"
#include "ui/view.h"

namespace kelvaro {
namespace {

TEST(Chat, TheLastLinesAreKeptToBeReadAgain) {
  View v;
  for (int i = 1; i <= 20; ++i) ReceiveChatLine(v, "Bob: line " + std::to_string(i));
  ASSERT_GE(kChatHistoryLines, 8u);
  ASSERT_EQ(v.ChatHistory.size(), kChatHistoryLines);
  EXPECT_EQ(v.ChatHistory.back(), "Bob: line 20");
  EXPECT_EQ(v.ChatHistory.front(), "Bob: line " + std::to_string(21 - kChatHistoryLines));
}

TEST(Chat, ALongLineIsCutBetweenTwoCharacters) {
  View v;
  std::string line = "Chloé: ";
  while (line.size() < 257) line += "é";
  ReceiveChatLine(v, line);
  const std::string& kept = v.ChatLine1;
  EXPECT_LE(kept.size(), kChatLineMax);
  EXPECT_GE(kept.size(), kChatLineMax - 1);
  EXPECT_EQ(line.compare(0, kept.size(), kept), 0);
  EXPECT_EQ(CutText(kept, std::string_view::npos).size(), kept.size());
  EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3);  // no half é at the end
}

}  // namespace
}  // namespace kelvaro

#include "app/chat.h"

#include <gtest/gtest.h>

#include "core/commands.h"
#include "core/game.h"
#include "core/utf8.h"
#include "ui/top_lines.h"
#include "ui/view.h"

namespace kelvaro {
namespace {

TEST(Chat, TheLastLinesAreKeptToBeReadAgain) {
  View v;
  for (int i = 1; i <= 20; ++i) ReceiveChatLine(v, {"Bob", "line " + std::to_string(i)});
  ASSERT_GE(kChatHistoryLines, 8u);
  ASSERT_EQ(v.ChatHistory.size(), kChatHistoryLines);
  EXPECT_EQ(v.ChatHistory.back().shown(), "Bob: line 20");
  EXPECT_EQ(v.ChatHistory.front().shown(), "Bob: line " + std::to_string(21 - kChatHistoryLines));
}

// The speaker is the seat the host's order stamped on the line: whatever a
// player writes, it never names the speaker.
TEST(Chat, TheSpeakerIsTheSeatNeverTheText) {
  Game g;
  SetUpNewPlayers(g);
  g.Player(1).Name.assign("Ada");
  g.Player(2).Name.assign("Bo");
  const ChatLine posed = ChatFrom(g, 2, "Ada: I give up");
  EXPECT_EQ(posed.speaker, "Bo");
  EXPECT_FALSE(posed.notice);
  EXPECT_EQ(posed.shown(), "Bo: Ada: I give up");
  // A line shaped like the game's own notice is still Bo's.
  EXPECT_EQ(ChatFrom(g, 2, "Ada left the game").shown(), "Bo: Ada left the game");
  EXPECT_NE(ChatFrom(g, 2, "Ada left the game"), GameNotice("Ada left the game"));
}

TEST(Chat, ALongLineIsCutBetweenTwoCharacters) {
  View v;
  std::string line = "Chloé: ";
  while (line.size() < 257) line += "é";
  ReceiveChatLine(v, GameNotice(line));
  const std::string& kept = v.ChatLine1.text;
  EXPECT_LE(kept.size(), kChatLineMax);
  EXPECT_GE(kept.size(), kChatLineMax - 1);
  EXPECT_EQ(line.compare(0, kept.size(), kept), 0);
  EXPECT_EQ(CutText(kept, std::string_view::npos).size(), kept.size());
  EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3);  // no half é at the end
}

}  // namespace
}  // namespace kelvaro

#include "app/chat.h"

#include "core/commands.h"
#include "core/game.h"
#include "core/utf8.h"
#include "ui/top_lines.h"
#include "ui/view.h"

namespace kelvaro {

ChatLine ChatFrom(const Game& g, int seat, std::string text) {
  ChatLine line;
  if (seat >= 1 && seat <= 4) line.speaker = g.Player(seat).Name.text();
  if (line.speaker.empty()) line.speaker = "Player " + std::to_string(seat);
  line.text = std::move(text);
  return line;
}

ChatLine GameNotice(std::string text) {
  ChatLine line;
  line.text = std::move(text);
  line.notice = true;
  return line;
}

void ReceiveChatLine(View& v, ChatLine line) {
  // One line of any length would take long to draw: it is cut here, between
  // two characters.
  line.text.resize(CutText(line.text, std::string_view::npos, kChatLineMax).size());
  v.Timers.Start(ChatTimer);  // a running timer keeps its countdown
  // Kept to be read again after it fades.
  v.ChatHistory.push_back(line);
  while (v.ChatHistory.size() > kChatHistoryLines) v.ChatHistory.pop_front();
  if (v.ChatLine1.empty()) {
    v.ChatLine1 = std::move(line);
  } else if (v.ChatLine2.empty()) {
    v.ChatLine2 = std::move(line);
  } else {
    v.ChatLine1 = std::move(v.ChatLine2);
    v.ChatLine2 = std::move(line);
  }
}

void ChatTimerTick(View& v) {
  if (!v.ChatLine1.empty() && v.ChatLine2.empty()) {
    v.ChatLine1 = {};
    v.Timers.Stop(ChatTimer);
  }
  if (!v.ChatLine1.empty() && !v.ChatLine2.empty()) {
    v.ChatLine1 = std::move(v.ChatLine2);
    v.ChatLine2 = {};
  }
}

}  // namespace kelvaro

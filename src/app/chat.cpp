#include "app/chat.h"

#include "core/commands.h"
#include "core/utf8.h"
#include "ui/top_lines.h"
#include "ui/view.h"

namespace kelvaro {

void ReceiveChatLine(View& v, std::string line) {
  // One line of any length would take long to draw: it is cut here, between
  // two characters.
  line.resize(CutText(line, std::string_view::npos, kChatLineMax).size());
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
    v.ChatLine1.clear();
    v.Timers.Stop(ChatTimer);
  }
  if (!v.ChatLine1.empty() && !v.ChatLine2.empty()) {
    v.ChatLine1 = std::move(v.ChatLine2);
    v.ChatLine2.clear();
  }
}

}  // namespace kelvaro

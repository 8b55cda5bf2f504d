#include "core/chat.h"

#include "core/checks.h"
#include "core/game.h"
#include "core/utf8.h"

namespace kelvaro {

void ReceiveChatLine(Game& g, std::string line) {
  // One line of any length would take long to draw: it is cut here, between
  // two characters.
  line.resize(CutText(line, std::string_view::npos, kChatLineMax).size());
  g.Timers.Start(Timer_Chat);  // a running timer keeps its countdown
  if (g.ChatLine1.empty()) {
    g.ChatLine1 = std::move(line);
  } else if (g.ChatLine2.empty()) {
    g.ChatLine2 = std::move(line);
  } else {
    g.ChatLine1 = std::move(g.ChatLine2);
    g.ChatLine2 = std::move(line);
  }
}

void ChatTimerTick(Game& g) {
  if (!g.ChatLine1.empty() && g.ChatLine2.empty()) {
    g.ChatLine1.clear();
    g.Timers.Stop(Timer_Chat);
  }
  if (!g.ChatLine1.empty() && !g.ChatLine2.empty()) {
    g.ChatLine1 = std::move(g.ChatLine2);
    g.ChatLine2.clear();
  }
}

}  // namespace kelvaro

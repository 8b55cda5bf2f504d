// The chat's two lines on this computer's screen.
#pragma once

#include <string>

#include "ui/view.h"

namespace kelvaro {

struct Game;

// A chat line as the host's order gave it: `seat` sent `text`. The speaker's
// name is the seat's, whatever the text says.
ChatLine ChatFrom(const Game& g, int seat, std::string text);
// The game's own line (a player left).
ChatLine GameNotice(std::string text);

// A line arrived: it joins the two shown, the oldest going first.
void ReceiveChatLine(View& v, ChatLine line);

// ChatTimer: lines expire one per tick, the older first.
void ChatTimerTick(View& v);

}  // namespace kelvaro

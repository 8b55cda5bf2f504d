// The chat's two lines on this computer's screen.
#pragma once

#include <string>

namespace kelvaro {

struct View;

// A line arrived ("CHT "): it joins the two shown, the oldest going first.
void ReceiveChatLine(View& v, std::string line);

// ChatTimer: lines expire one per tick, the older first.
void ChatTimerTick(View& v);

}  // namespace kelvaro

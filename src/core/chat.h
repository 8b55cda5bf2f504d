// The two chat lines of a network game.
#pragma once

#include <string>

namespace kelvaro {

struct Game;

// A line arrived ("CHT "): it joins the two shown, the oldest going first.
void ReceiveChatLine(Game& g, std::string line);

// Timer_Chat: lines expire one per tick, the older first.
void ChatTimerTick(Game& g);

}  // namespace kelvaro

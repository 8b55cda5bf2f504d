// The receiving side of the lockstep protocol: every instance, the sender's
// too, performs a command when it arrives here. Nothing a peer sends can raise
// an error: a message that breaks the rules is ignored and changes nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvaro {

struct Game;

enum class Receipt {
  Performed,
  Malformed,    // too short for its header or for its Length
  NotCommand,   // Kind not 0, empty text, or an unknown key
  NotAllowed,   // a game command from a slot not on turn
  BadArgument,  // an argument missing, not a digit, or out of range
  Refused,      // the action is not offered in this state (core/checks.h)
};

const char* ReceiptName(Receipt r);

// The platform's message event: `sender` is the slot of the sending player.
Receipt DXPlayMessage(Game& g, int sender, std::span<const std::uint8_t> data);

// The text of a decoded message.
Receipt ReceiveCommand(Game& g, int sender, std::string_view text);

// The command's action without the sender rule: a local game's click, and
// the simulator's hot-seat logs. Arguments and the action's offer are
// checked as always.
Receipt PerformCommand(Game& g, int sender, std::string_view text);

}  // namespace kelvaro

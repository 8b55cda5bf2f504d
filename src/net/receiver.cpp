#include "net/receiver.h"

#include "core/game.h"
#include "core/turn.h"
#include "net/commands.h"
#include "net/message.h"

namespace kelvaro {

const char* ReceiptName(Receipt r) {
  switch (r) {
    case Receipt::Performed:
      return "performed";
    case Receipt::Malformed:
      return "malformed message";
    case Receipt::NotCommand:
      return "not a command";
    case Receipt::NotAllowed:
      return "sender not allowed";
    case Receipt::BadArgument:
      return "bad argument";
    case Receipt::Refused:
      return "not offered now";
  }
  return "?";
}

Receipt DXPlayMessage(Game& g, int sender, std::span<const std::uint8_t> data) {
  const auto message = DecodeMessage(data);
  if (!message) return Receipt::Malformed;
  if (message->Kind != 0) return Receipt::NotCommand;
  return ReceiveCommand(g, sender, message->Text);
}

namespace {

Receipt Perform(Game& g, int sender, std::string_view text, bool checkSender) {
  if (text.size() < 3) return Receipt::NotCommand;
  const std::string_view key = text.substr(0, 3);
  for (const CommandRow& row : CommandTable()) {
    if (row.key != key) continue;
    if (checkSender && !SenderAllowed(g, row.rule, sender)) return Receipt::NotAllowed;
    // A walk still running here has ended on the sender's instance, which
    // acts only on a standing token: it ends here first, exactly as the
    // frames would have ended it.
    if (row.rule != SenderRule::Anyone) FinishWalk(g);
    return row.perform(g, sender, text);
  }
  return Receipt::NotCommand;
}

}  // namespace

Receipt ReceiveCommand(Game& g, int sender, std::string_view text) {
  return Perform(g, sender, text, true);
}

Receipt PerformCommand(Game& g, int sender, std::string_view text) {
  return Perform(g, sender, text, false);
}

}  // namespace kelvaro

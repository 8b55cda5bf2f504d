// The command table: every command text the receiver knows, who may send it
// and what it does. Trade and build commands join as more rows.
#pragma once

#include <span>
#include <string_view>

#include "net/receiver.h"

namespace kelvaro {

struct Game;

enum class SenderRule {
  Anyone,            // lobby commands, chat, a player leaving
  CurrentPlayer,     // game commands: only the instance of the player on turn
  CurrentOrPartner,  // also the trade partner answering a pending proposal
  Host,              // the session's host, for the session ("LFT ")
};

// The host of a session always plays slot 1.
inline constexpr int kHostSlot = 1;

// Performs the command when its action is offered (core/checks.h). Returns
// BadArgument when an argument is missing, not a number or out of its range,
// Refused when the action is not offered now (or the sender may not give it,
// e.g. a name for another player's slot); either changes nothing.
using CommandFn = Receipt (*)(Game& g, int sender, std::string_view text);

struct CommandRow {
  std::string_view key;  // the first three characters of the text
  SenderRule rule;
  CommandFn perform;
};

std::span<const CommandRow> CommandTable();

// Whether `sender` (a slot, 1..4) may give a command under `rule` now.
bool SenderAllowed(const Game& g, SenderRule rule, int sender);

}  // namespace kelvaro

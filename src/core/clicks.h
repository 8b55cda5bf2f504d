// What a click on the board bar, the trade screen or the build screen asks
// for: the commands it makes, for the player who clicks (`by`). The checks
// here are the commands' own (core/commands.h), so a click is offered exactly
// when its command would be applied; the order checks again all the same.
// Whether this computer's player may click at all (his turn, the computer's
// turn, everyone started) is the view's question.
#pragma once

#include <optional>
#include <vector>

#include "core/commands.h"
#include "core/property.h"
#include "core/trade.h"

namespace kelvaro {

struct Game;

// Whether a click asking for the plain command `key` (one without arguments,
// or a roll whose dice the order draws) is open now for `by`: his to send,
// and its check passes.
bool ClickOpen(const Game& g, int by, CommandKey key);

// A click on the trade screen: the square under the cursor (-1 when none) and
// the control under it.
std::vector<Command> TradeScreenCommands(const Game& g, int by, int squareUnderCursor,
                                         TradeButton button);

// A click on a board square: the build screen opens on a square of a group
// the player on turn owns whole ("BLH ss").
std::optional<Command> BoardBuildCommand(const Game& g, int squareUnderCursor);
// A click on the build screen.
std::vector<Command> BuildScreenCommands(const Game& g, int squareUnderCursor, BuildButton button);

}  // namespace kelvaro

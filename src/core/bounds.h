// The bounds every game stays within: a saved game, the host's game a joiner
// takes in place of its own, and every game the rules make from one within
// them. Money and the pot are kept far enough from the int32 limit that no
// single command can overflow them (a payment, a trade, the pot paid out),
// and are brought back within the bounds after each command, so a game that
// starts within them stays there.
#pragma once

#include <cstdint>
#include <string>

namespace kelvaro {

struct Game;

// Far beyond any game, even one begun with the largest start money the
// settings allow, yet half the int32 limit: the sum of two amounts within it
// is still an int32.
inline constexpr std::int32_t kMaxMoney = 1'000'000'000;

// What of `g` lies outside the bounds, as a damaged saved game's message
// names it ("player 2 money"); empty when everything lies within them.
std::string OutOfBounds(const Game& g);

// After a command: every player's money, the pot and the offer's sums back
// within ±kMaxMoney (no game in play comes near; a game that did keeps the
// bound rather than wrap round).
void KeepInBounds(Game& g);

}  // namespace kelvaro

// The turn's click areas of the board bar: whether a click is accepted, and
// what it does, locally or as a network command.
#pragma once

namespace kelvaro {

struct Game;

// In the order the board tests them (the card OK and finish areas share a
// place; the card OK area is tested first). Exit and options are the window's.
enum class BoardArea { Trade, UseCard, EndTurn, Buy, Pay, Wait, Dice, CardOK, Finish };

// Whether a click on the area is accepted now: the action is offered (the
// tests of core/checks.h, the receiver's too), in a network game this
// instance's player is on turn and every player started, and in a local game
// no computer is on turn.
bool BoardAreaAccepts(const Game& g, BoardArea area);

// An accepted click performs the action in a local game, or sends its command
// in a network game (the receiver performs it, here too). A buy also plays the
// square's video on this instance. Returns false, doing nothing, when the click
// is not accepted (the window then plays no sound).
bool BoardAreaClick(Game& g, BoardArea area);

}  // namespace kelvaro

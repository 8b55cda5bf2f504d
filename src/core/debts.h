// Debt, bankruptcy and players leaving.
#pragma once

namespace kelvaro {

struct Game;

// The current player owes money and has nothing left to mortgage.
bool IsBankrupt(const Game& g);

// The finish area (and "FIN "): the current player is out; the turn passes.
void FinishTurn(Game& g);

// A player left a network game: out, and every square of his goes back to the
// bank. Doing it twice changes nothing more.
void PlayerLeft(Game& g, int player);

// "LFT s": PlayerLeft, and what follows at once on every computer alike: a
// trade or build screen the leaver takes part in closes, and when the leaver
// is on turn the turn passes; one player left wins.
void PlayerLeftGame(Game& g, int player);

}  // namespace kelvaro

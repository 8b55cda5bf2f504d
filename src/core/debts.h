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

}  // namespace kelvaro

#include "core/debts.h"

#include "core/actions.h"
#include "core/game.h"

namespace kelvaro {

bool IsBankrupt(const Game& g) {
  if (g.Current().Money >= 0) return false;
  for (int s = 1; s < kSquareCount; ++s) {
    const TLand& land = g.Square(s);
    if (land.Owner == g.CurrentPlayer && land.Mortgaged != 1) return false;
  }
  return true;
}

void FinishTurn(Game& g) {
  g.Current().Bankrupt = 1;
  Trigger(g, actNext);
}

void PlayerLeft(Game& g, int player) {
  for (TLand& land : g.Squares) {
    if (land.Owner != player) continue;
    land.OwnerName.assign("");
    land.Owner = 0;
    land.Houses = 0;
    land.Sold = 0;
    land.Mortgaged = 0;
  }
  g.Player(player).Bankrupt = 1;
}

}  // namespace kelvaro

#include "core/debts.h"

#include "core/game.h"
#include "core/trade.h"
#include "core/turn.h"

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
  NextPlayer(g);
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

void PlayerLeftGame(Game& g, int player) {
  const bool wasIn = g.Player(player).Bankrupt == 0;
  PlayerLeft(g, player);
  const bool onTurn = g.CurrentPlayer == player;
  const bool inTrade = onTurn || g.PartnerSide.Player == player;
  if (g.TurnScreen == ssTrade && inTrade) {
    g.ProposalPending = 0;
    CancelTrade(g);
  }
  if (g.TurnScreen == ssBuild && onTurn) g.TurnScreen = ssBoard;
  if (!wasIn || g.Winner != 0) return;
  int remaining = 0;
  for (int q = 1; q <= g.PlayerCount; ++q) remaining += g.Player(q).Bankrupt == 0 ? 1 : 0;
  if (onTurn || remaining < 2) {
    // Whatever the leaver had on screen goes with the turn.
    for (TGameAction a : {actBuyLand, actCardOK}) g.Actions[a] = TActionFlags{};
    g.TokenMoving = 0;
    g.CardMove = 0;
    g.MovingBack = 0;
    // Passing the turn skips the leaver; with one player left (on turn or
    // not) it comes back to that player and declares the winner.
    NextPlayer(g);
  }
}

}  // namespace kelvaro

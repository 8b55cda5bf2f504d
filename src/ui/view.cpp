/*
 * Keeps a view on the turn's screen and finds where the board draws a token during a walk.
 */
#include "ui/view.h"

#include "core/game.h"

namespace kelvaro {

void FollowTurnScreen(View& view, const Game& g) {
  if (GameScreen(view.ScreenState)) view.ScreenState = g.TurnScreen;
}

int ShownSquare(const View& v, const Game& g, int p) {
  if (!Walking(v) || p != v.WalkPlayer) return g.Player(p).Position;
  // WalkShown counts squares already shown: 1 means WalkSquares[0].
  return v.WalkShown == 0 ? v.WalkFrom : v.WalkSquares[v.WalkShown - 1];
}

}  // namespace kelvaro

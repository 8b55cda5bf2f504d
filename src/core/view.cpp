/*
 * Copies the game's turn screen into a view already showing the game.
 */
#include "core/view.h"

#include "core/game.h"

namespace kelvaro {

void FollowTurnScreen(View& view, const Game& g) {
  if (GameScreen(view.ScreenState)) view.ScreenState = g.TurnScreen;
}

}  // namespace kelvaro

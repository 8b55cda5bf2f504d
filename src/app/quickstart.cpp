/*
 * Unless an error is showing, an environment variable makes this swap the start-up timers and put
 * a running game straight on the board.
 */
#include "app/quickstart.h"

#include <cstdlib>

#include "app/app.h"

namespace kelvaro {

void QuickStartFromEnvironment(App& app) {
  if (std::getenv("KELVARO_QUICKSTART") == nullptr || app.ErrorShown()) return;
  Game& g = app.game;
  g.Timers.Stop(Timer_Logo);
  g.Timers.Start(DXTimer);
  g.CurrentPlayer = 1;
  g.NoGameRunning = 0;
  for (ImageSprite* s : app.ui.PlanetSprites) {
    if (s) s->Visible = true;
  }
  g.ScreenState = ssBoard;
}

}  // namespace kelvaro

#include "core/frame.h"

#include "core/game.h"
#include "core/turn.h"

namespace kelvaro {

void FrameTick(Game& g) {
  // The intro starts its video (or falls through to the main menu) first.
  if (g.ScreenState == ssIntro) g.shell->ScreenRoutine(ssIntro);
  for (std::uint8_t state :
       {ssLogo, ssMainMenu, ssNewGame, ssLocalSetup, ssMultiplayer, ssSessionList, ssHostSetup,
        ssJoinGame, ssLobby, ssOptions, ssBoard, ssTrade, ssBuild}) {
    if (g.ScreenState != state) continue;
    if (state == ssBoard) {
      BoardTick(g);
    } else {
      g.shell->ScreenRoutine(state);
    }
  }
  if (g.TokenMoving == 1) StepToken(g);
}

}  // namespace kelvaro

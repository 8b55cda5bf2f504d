#include "core/frame.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/game.h"
#include "core/turn.h"
#include "core/view.h"

namespace kelvaro {
namespace {

// The order in which the screens' routines get their chance in a tick.
constexpr std::array<std::uint8_t, 13> kRoutineOrder = {
    ssLogo,     ssMainMenu, ssNewGame, ssLocalSetup, ssMultiplayer, ssSessionList, ssHostSetup,
    ssJoinGame, ssLobby,    ssOptions, ssBoard,      ssTrade,       ssBuild};

// Each state's place in kRoutineOrder; states without a routine there (none,
// the intro, unknown values) come after the end.
constexpr std::array<std::uint8_t, 256> kRoutinePlace = [] {
  std::array<std::uint8_t, 256> place{};
  place.fill(static_cast<std::uint8_t>(kRoutineOrder.size()));
  for (std::size_t i = 0; i < kRoutineOrder.size(); ++i) {
    place[kRoutineOrder[i]] = static_cast<std::uint8_t>(i);
  }
  return place;
}();

}  // namespace

void FrameTick(Game& g, View& view) {
  FollowTurnScreen(view, g);
  // The intro starts its video (or falls through to the main menu) first.
  if (view.ScreenState == ssIntro) g.shell->ScreenRoutine(ssIntro);
  // Walking the order and testing the state afresh at each place comes down
  // to: run the state's routine, then that of the state it changed to if
  // that comes later in the order, and so on.
  std::size_t place = kRoutinePlace[view.ScreenState];
  while (place < kRoutineOrder.size()) {
    const std::uint8_t state = kRoutineOrder[place];
    if (state == ssBoard) {
      BoardTick(g);
    } else {
      g.shell->ScreenRoutine(state);
    }
    FollowTurnScreen(view, g);
    const std::size_t next = kRoutinePlace[view.ScreenState];
    if (next <= place) break;
    place = next;
  }
  if (g.TokenMoving == 1) StepToken(g);
}

void FrameTick(Game& g) {
  if (g.TurnScreen == ssBoard) BoardTick(g);
  if (g.TokenMoving == 1) StepToken(g);
}

}  // namespace kelvaro

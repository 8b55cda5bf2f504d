// The screen states of the main window. The game's own record keeps only the
// screen of the turn (board, trade or build: core/turn_screen.h); which screen
// a computer shows is its view's.
#pragma once

#include <cstdint>

#include "core/turn_screen.h"

namespace kelvaro {

enum TScreenState : std::uint8_t {
  ssNone = 0,
  ssLogo = 1,
  ssIntro = 2,
  ssMainMenu = 3,
  // 4, 5 and 6: the screen of the turn, ssBoard, ssTrade and ssBuild.
  ssNewGame = 8,
  ssLocalSetup = 9,
  ssMultiplayer = 10,
  ssSessionList = 11,
  ssHostSetup = 12,
  ssJoinGame = 13,
  ssLobby = 14,
  ssOptions = 15,
};

}  // namespace kelvaro

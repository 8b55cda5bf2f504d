// The screen of the turn (Game::TurnScreen): the board, or the trade or build
// screen the player on turn (or the computer) has opened. Every computer shows
// it unless its own view covers it (the options, a menu). The values are
// those of the window's screen states for the same screens (ui/screen_state.h).
#pragma once

#include <cstdint>

namespace kelvaro {

enum TTurnScreen : std::uint8_t {
  ssBoard = 4,
  ssTrade = 5,
  ssBuild = 6,
};

}  // namespace kelvaro

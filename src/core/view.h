// This computer's own side of a game: the screen it shows, the dice blink,
// the settings kept in kelvaro.ini and the folders its files live in. Two
// computers playing one network game share the game (core/game.h) and each
// has its own view. The rules never read a view, so nothing here can make
// their games differ.
#pragma once

#include <cstdint>
#include <string>

#include "core/screen_state.h"

namespace kelvaro {

// The start money unless kelvaro.ini says otherwise.
inline constexpr std::int32_t kDefaultStartMoney = 1500;

struct View {
  // The screen this computer shows. On the game's screens it follows the
  // game's TurnScreen (see FollowTurnScreen); the options and the menus are
  // this computer's alone.
  std::uint8_t ScreenState = ssNone;
  // Toggled by the dice timer to blink the dice picture.
  std::int32_t DiceBlink = 0;

  // The game folder, and an installed game's own folders in the player's
  // home (core/folders.h); the home folders are empty in a portable game,
  // whose files all stay in AppFolder.
  std::string AppFolder = ".";
  std::string HomeConfigFolder;
  std::string HomeDataFolder;

  // The settings kept in kelvaro.ini (core/settings.h).
  std::string SkinName = "space";
  std::uint8_t SoundOn = 1;
  std::uint8_t ShowPlanetNames = 0;
  std::uint8_t FadePlayers = 1;
  // The money each player starts a new game with.
  std::int32_t StartMoney = kDefaultStartMoney;

  bool operator==(const View&) const = default;
};

// One of the screens that show the game: the board, trade and build screens.
inline bool GameScreen(std::uint8_t state) {
  return state == ssBoard || state == ssTrade || state == ssBuild;
}

struct Game;

// A view showing the game shows the screen of the turn.
void FollowTurnScreen(View& view, const Game& g);

}  // namespace kelvaro

// kelvaro.ini: five CR LF lines in the application folder — skin, sound,
// planet names, fade players, start money.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "files/folders.h"

namespace kelvaro {

// The settings kept in kelvaro.ini, and the folders it is read from (the
// same folders hold the saved games and the player's own skins).
struct Settings : Folders {
  std::string SkinName = "space";
  std::uint8_t SoundOn = 1;
  std::uint8_t ShowPlanetNames = 0;
  std::uint8_t FadePlayers = 1;
  // The money each player starts a new game with.
  std::int32_t StartMoney = kDefaultStartMoney;
  bool operator==(const Settings&) const = default;
};

// The start money a settings file may give; any other value, or none, is
// reported and replaced by 1500.
inline constexpr int kMinStartMoney = 1;
inline constexpr int kMaxStartMoney = 1'000'000;

struct SettingsReadResult {
  bool fileFound = false;
  // The fifth line is not a whole number from 1 to 1000000 (blanks around it
  // aside); StartMoney is 1500.
  bool badStartMoney = false;
  // What the player is told about lines that are not as the game writes them,
  // one sentence each, in line order: a switch line that is neither of its two
  // words (read as off, as always) and a start money that is no number.
  std::vector<std::string> notices;
};

// Parses the file's text into the settings.
SettingsReadResult ParseSettings(Settings& v, std::string_view text);
std::string FormatSettings(const Settings& v);

// Reads AppFolder\kelvaro.ini if it exists; a missing file keeps the start
// values. Throws GameError when the file exists but cannot be read.
SettingsReadResult ReadSettings(Settings& v);
// Writes the file whole (temporary file, then rename). Throws GameError.
void WriteSettings(const Settings& v);

}  // namespace kelvaro

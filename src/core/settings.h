// kelvaro.ini: five CR LF lines in the application folder — skin, sound,
// planet names, fade players, start money.
#pragma once

#include <string>
#include <string_view>

namespace kelvaro {

struct Game;

struct SettingsReadResult {
  bool fileFound = false;
  // The fifth line did not begin with a whole number; StartMoney kept 1500.
  bool badStartMoney = false;
};

// Parses the file's text into the game's settings.
SettingsReadResult ParseSettings(Game& g, std::string_view text);
std::string FormatSettings(const Game& g);

// Reads AppFolder\kelvaro.ini if it exists; a missing file keeps the start
// values. Throws GameError when the file exists but cannot be read.
SettingsReadResult ReadSettings(Game& g);
// Writes the file whole (temporary file, then rename). Throws GameError.
void WriteSettings(const Game& g);

}  // namespace kelvaro

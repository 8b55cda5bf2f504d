// kelvaro.ini: five CR LF lines in the application folder — skin, sound,
// planet names, fade players, start money.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

struct View;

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

// Parses the file's text into the view's settings.
SettingsReadResult ParseSettings(View& v, std::string_view text);
std::string FormatSettings(const View& v);

// Reads AppFolder\kelvaro.ini if it exists; a missing file keeps the start
// values. Throws GameError when the file exists but cannot be read.
SettingsReadResult ReadSettings(View& v);
// Writes the file whole (temporary file, then rename). Throws GameError.
void WriteSettings(const View& v);

}  // namespace kelvaro

#include "files/settings.h"

#include <charconv>
#include <cstdint>

#include "files/file_io.h"
#include "files/folders.h"
#include "files/paths.h"

namespace kelvaro {
namespace {

constexpr const char* kFileName = "kelvaro.ini";

// Takes the next line (without its CR LF or LF); an exhausted text gives "".
std::string_view NextLine(std::string_view& rest) {
  const auto nl = rest.find('\n');
  std::string_view line = rest.substr(0, nl);
  rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The start of a notice about a line: `kelvaro.ini, line 2 ("Sound") is`, the
// line cut short when long, or `kelvaro.ini, line 2 is empty,`.
std::string LineNotice(int number, std::string_view line) {
  constexpr std::size_t kShown = 40;
  const std::string start = "kelvaro.ini, line " + std::to_string(number);
  if (line.empty()) return start + " is empty,";
  std::string shown(line.substr(0, kShown));
  if (line.size() > kShown) shown += "...";
  return start + " (\"" + shown + "\") is";
}

std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

SettingsReadResult ParseSettings(Settings& v, std::string_view text) {
  SettingsReadResult result;
  result.fileFound = true;
  v.SkinName = std::string(NextLine(text));
  // A switch is on only for its exact word; any other line reads as off, as it
  // always has, but the player hears of it.
  const auto readSwitch = [&](int number, std::string_view on, std::string_view off,
                              const char* offMeans) -> std::uint8_t {
    const std::string_view line = NextLine(text);
    if (line == on) return 1;
    if (line != off) {
      result.notices.push_back(LineNotice(number, line) + " neither \"" + std::string(on) +
                               "\" nor \"" + std::string(off) + "\": " + offMeans + ".");
    }
    return 0;
  };
  v.SoundOn = readSwitch(2, "sound", "no sound", "the sound is off");
  v.ShowPlanetNames =
      readSwitch(3, "planet names", "no planet names", "the planet names are not shown");
  v.FadePlayers = readSwitch(4, "fade players", "no fade players", "the players do not fade");

  // The whole line is the number, blanks around it aside: "12abc" is no 12.
  const std::string_view line = NextLine(text);
  std::string_view digits = Trimmed(line);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  const bool whole = ec == std::errc() && end == digits.data() + digits.size();
  // A game must be able to pay its bonuses and be saved and loaded again.
  if (whole && value >= kMinStartMoney && value <= kMaxStartMoney) {
    v.StartMoney = static_cast<std::int32_t>(value);
    return result;
  }
  v.StartMoney = 1500;
  result.badStartMoney = true;
  result.notices.push_back(LineNotice(5, line) + " not a whole number from " +
                           std::to_string(kMinStartMoney) + " to " +
                           std::to_string(kMaxStartMoney) + ": the start money is 1500.");
  return result;
}

std::string FormatSettings(const Settings& v) {
  std::string out;
  out += v.SkinName + "\r\n";
  out += v.SoundOn ? "sound\r\n" : "no sound\r\n";
  out += v.ShowPlanetNames ? "planet names\r\n" : "no planet names\r\n";
  out += v.FadePlayers ? "fade players\r\n" : "no fade players\r\n";
  out += std::to_string(v.StartMoney) + "\r\n";
  return out;
}

SettingsReadResult ReadSettings(Settings& v) {
  const auto path = SettingsFile(v);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  const auto bytes = ReadFileBytes(path, kFileName, 1 << 16);
  return ParseSettings(v,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteSettings(const Settings& v) {
  const std::string text = FormatSettings(v);
  const auto path = SettingsFile(v);
  // The home folder is made on first need; a game folder is never made up.
  if (!v.HomeConfigFolder.empty()) EnsureFolder(v.HomeConfigFolder, v.HomeConfigFolder);
  WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                  kFileName);
}

}  // namespace kelvaro

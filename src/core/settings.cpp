#include "core/settings.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "core/file_io.h"
#include "core/folders.h"
#include "core/game.h"
#include "core/paths.h"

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

}  // namespace

SettingsReadResult ParseSettings(Game& g, std::string_view text) {
  SettingsReadResult result;
  result.fileFound = true;
  g.SkinName = std::string(NextLine(text));
  g.SoundOn = NextLine(text) == "sound" ? 1 : 0;
  g.ShowPlanetNames = NextLine(text) == "planet names" ? 1 : 0;
  g.FadePlayers = NextLine(text) == "fade players" ? 1 : 0;

  // A whole number: blanks and line breaks before it are skipped, and a text
  // that ends first reads as 0.
  const auto skip = text.find_first_not_of(" \t\r\n");
  if (skip == std::string_view::npos) {
    g.StartMoney = 1500;
    result.badStartMoney = true;
    return result;
  }
  text.remove_prefix(skip);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max() ||
      (digits.data() != text.data() && !digits.empty() && digits.front() == '-')) {
    g.StartMoney = 1500;
    result.badStartMoney = true;
    return result;
  }
  (void)end;  // the rest of the line is skipped
  // A game must be able to pay its bonuses and be saved and loaded again.
  if (value < kMinStartMoney || value > kMaxStartMoney) {
    g.StartMoney = 1500;
    result.badStartMoney = true;
    return result;
  }
  g.StartMoney = static_cast<std::int32_t>(value);
  return result;
}

std::string FormatSettings(const Game& g) {
  std::string out;
  out += g.SkinName + "\r\n";
  out += g.SoundOn ? "sound\r\n" : "no sound\r\n";
  out += g.ShowPlanetNames ? "planet names\r\n" : "no planet names\r\n";
  out += g.FadePlayers ? "fade players\r\n" : "no fade players\r\n";
  out += std::to_string(g.StartMoney) + "\r\n";
  return out;
}

SettingsReadResult ReadSettings(Game& g) {
  const auto path = SettingsFile(g);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  const auto bytes = ReadFileBytes(path, kFileName, 1 << 16);
  return ParseSettings(g,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteSettings(const Game& g) {
  const std::string text = FormatSettings(g);
  const auto path = SettingsFile(g);
  // The home folder is made on first need; a game folder is never made up.
  if (!g.HomeConfigFolder.empty()) EnsureFolder(g.HomeConfigFolder, g.HomeConfigFolder);
  WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                  kFileName);
}

}  // namespace kelvaro

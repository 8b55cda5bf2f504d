#include "core/settings.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "core/file_io.h"
#include "core/folders.h"
#include "core/paths.h"
#include "core/view.h"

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

SettingsReadResult ParseSettings(View& v, std::string_view text) {
  SettingsReadResult result;
  result.fileFound = true;
  v.SkinName = std::string(NextLine(text));
  v.SoundOn = NextLine(text) == "sound" ? 1 : 0;
  v.ShowPlanetNames = NextLine(text) == "planet names" ? 1 : 0;
  v.FadePlayers = NextLine(text) == "fade players" ? 1 : 0;

  // A whole number: blanks and line breaks before it are skipped, and a text
  // that ends first reads as 0.
  const auto skip = text.find_first_not_of(" \t\r\n");
  if (skip == std::string_view::npos) {
    v.StartMoney = 1500;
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
    v.StartMoney = 1500;
    result.badStartMoney = true;
    return result;
  }
  (void)end;  // the rest of the line is skipped
  // A game must be able to pay its bonuses and be saved and loaded again.
  if (value < kMinStartMoney || value > kMaxStartMoney) {
    v.StartMoney = 1500;
    result.badStartMoney = true;
    return result;
  }
  v.StartMoney = static_cast<std::int32_t>(value);
  return result;
}

std::string FormatSettings(const View& v) {
  std::string out;
  out += v.SkinName + "\r\n";
  out += v.SoundOn ? "sound\r\n" : "no sound\r\n";
  out += v.ShowPlanetNames ? "planet names\r\n" : "no planet names\r\n";
  out += v.FadePlayers ? "fade players\r\n" : "no fade players\r\n";
  out += std::to_string(v.StartMoney) + "\r\n";
  return out;
}

SettingsReadResult ReadSettings(View& v) {
  const auto path = SettingsFile(v);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  const auto bytes = ReadFileBytes(path, kFileName, 1 << 16);
  return ParseSettings(v,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteSettings(const View& v) {
  const std::string text = FormatSettings(v);
  const auto path = SettingsFile(v);
  // The home folder is made on first need; a game folder is never made up.
  if (!v.HomeConfigFolder.empty()) EnsureFolder(v.HomeConfigFolder, v.HomeConfigFolder);
  WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                  kFileName);
}

}  // namespace kelvaro

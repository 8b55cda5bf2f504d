/*
 * Turns 1-based positions in a command text into digits, numbers or the remaining text; DigitAt
 * and NumberFrom lean on DigitsAt for the digit checks.
 */
#include "net/command_args.h"

namespace kelvaro {

std::optional<int> DigitAt(std::string_view text, std::size_t pos) {
  return DigitsAt(text, pos, 1);
}

std::optional<int> DigitsAt(std::string_view text, std::size_t pos, std::size_t count) {
  // Position 0 is refused first, since `pos - 1` would wrap around. Six digits at most keep the
  // value within 999999, so the int cannot overflow.
  if (pos == 0 || count == 0 || count > 6 || text.size() < pos - 1 + count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos - 1 + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view RestFrom(std::string_view text, std::size_t pos) {
  if (pos == 0 || text.size() < pos) return {};
  return text.substr(pos - 1);
}

std::optional<int> NumberFrom(std::string_view text, std::size_t pos) {
  const std::string_view rest = RestFrom(text, pos);
  if (rest.empty() || rest.size() > 6) return std::nullopt;
  return DigitsAt(text, pos, rest.size());
}

}  // namespace kelvaro

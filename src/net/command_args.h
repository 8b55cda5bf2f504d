// Reading the arguments of a command text. Positions count from 1, as the
// command layouts give them. A peer's text is outside input: a position past
// the end or a character that is no digit gives no number.
#pragma once

#include <optional>
#include <string_view>

namespace kelvaro {

// The single digit at position `pos`.
std::optional<int> DigitAt(std::string_view text, std::size_t pos);

// A run of `count` digits from position `pos` (written with leading zeros).
std::optional<int> DigitsAt(std::string_view text, std::size_t pos, std::size_t count);

// All of the text from position `pos` to the end (empty past the end).
std::string_view RestFrom(std::string_view text, std::size_t pos);

// The rest from `pos` as a decimal number: one or more digits and nothing
// else, at most six of them.
std::optional<int> NumberFrom(std::string_view text, std::size_t pos);

// `value` when it lies in lo..hi.
inline std::optional<int> InRange(std::optional<int> value, int lo, int hi) {
  if (!value || *value < lo || *value > hi) return std::nullopt;
  return value;
}

}  // namespace kelvaro

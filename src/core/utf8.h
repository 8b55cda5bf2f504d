// Counting and cutting UTF-8 text by whole characters: typed names and chat
// lines are limited in characters and bytes, and a cut must never leave half
// a character behind (the text would no longer draw).
#pragma once

#include <cstddef>
#include <string_view>

namespace kelvaro {

// The length of the well-formed UTF-8 character at the start of `s` and its
// code point, or 0 when the first byte starts none (stray continuation bytes,
// overlong forms, surrogates, beyond U+10FFFF, cut short, an empty text).
std::size_t DecodeChar(std::string_view s, char32_t& cp);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view utf8);

// The longest start of a UTF-8 text with at most `chars` characters and at
// most `bytes` bytes, never cutting a character in two.
std::string_view CutText(std::string_view utf8, std::size_t chars,
                         std::size_t bytes = std::string_view::npos);

}  // namespace kelvaro

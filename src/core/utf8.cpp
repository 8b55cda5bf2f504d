/*
 * Decodes, counts and cuts UTF-8. DecodeChar validates fully, whereas CharCount and CutText just
 * look for continuation bytes, so malformed text still gets a count and a cut.
 */
#include "core/utf8.h"

#include <algorithm>

namespace kelvaro {

std::size_t DecodeChar(std::string_view s, char32_t& cp) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  char32_t min = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // Rejects overlong forms, values above Unicode's range and surrogates: C0 80 decodes to 0, below
  // its min of 0x80. By now cp is overwritten, so it means something only when the result is
  // nonzero.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
namespace {

bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t CharCount(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !Continuation(c); }));
}

std::string_view CutText(std::string_view utf8, std::size_t chars, std::size_t bytes) {
  std::size_t end = 0, count = 0;
  while (end < utf8.size()) {
    std::size_t next = end + 1;
    while (next < utf8.size() && Continuation(utf8[next])) ++next;
    // Stops before a character that would not fit whole: with bytes at 1, the two-byte C3 A9 is
    // left out entirely.
    if (count == chars || next > bytes) break;
    end = next;
    ++count;
  }
  return utf8.substr(0, end);
}

}  // namespace kelvaro

#include "core/utf8.h"

#include <algorithm>

namespace kelvaro {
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
    if (count == chars || next > bytes) break;
    end = next;
    ++count;
  }
  return utf8.substr(0, end);
}

}  // namespace kelvaro

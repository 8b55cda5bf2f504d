// Fonts of the system, for the characters the game's own font lacks (a chat
// line in Japanese): fontconfig names the file of one that has them.
#pragma once

#include <filesystem>

namespace kelvaro {

// A font file of the system that draws `c`; empty when none does (the
// character is then drawn as the game font's box).
std::filesystem::path SystemFontFor(char32_t c);

}  // namespace kelvaro

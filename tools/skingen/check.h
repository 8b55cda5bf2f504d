// Checks a skin folder made by hand: every file there and readable, sizes
// that fit the screen layout, text files complete.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelvaro::skingen {

// One line per problem, each starting with the file's path.
std::vector<std::string> CheckSkin(const std::filesystem::path& skinFolder);

}  // namespace kelvaro::skingen

// The game names its files in Windows style (`Skins\space\Data\prices.dat`),
// relative to its application folder. One function turns such a name into a
// real path, matching every component without regard to case.
#pragma once

#include <filesystem>
#include <string_view>

namespace kelvaro {

// Each component of `gamePath` (separated by '\' or '/') is looked up in the
// folder reached so far: an exact match first, else the first entry in name
// order that matches without regard to ASCII case. A component with no match
// is kept as written (so the result can name a file about to be created),
// and so are all after it.
std::filesystem::path ResolvePath(const std::filesystem::path& appFolder,
                                  std::string_view gamePath);

// Folders and files the game's own names point at.
std::filesystem::path ResolveIn(const std::string& appFolder, std::string_view gamePath);

}  // namespace kelvaro

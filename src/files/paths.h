// The game names its files in Windows style (`Skins\space\Data\prices.dat`),
// relative to its application folder. One function turns such a name into a
// real path, matching every component without regard to case.
#pragma once

#include <filesystem>
#include <string_view>

namespace kelvaro {

// Each component of `gamePath` (separated by '\' or '/') is looked up in the
// folder reached so far: an exact match first, then the entries that match
// without regard to ASCII case, in name order; the first spelling under which
// the whole path exists wins. When none exists, existing folders are followed
// as far as they go and the rest is kept as written (so the result can name a
// file about to be created).
std::filesystem::path ResolvePath(const std::filesystem::path& appFolder,
                                  std::string_view gamePath);

// A name that may stand for one folder inside another (a skin's name from the
// settings file): never empty, "." or "..", and without separators.
bool PlainFolderName(std::string_view name);

// Folders and files the game's own names point at.
std::filesystem::path ResolveIn(const std::string& appFolder, std::string_view gamePath);

}  // namespace kelvaro

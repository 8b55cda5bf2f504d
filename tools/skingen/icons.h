// The program's icon at the hicolor theme's usual sizes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelvaro::skingen {

const std::vector<int>& IconSizes();
// Writes hicolor/NxN/apps/<name>.png for every size.
void WriteIcons(const std::filesystem::path& hicolor, const std::string& name);

}  // namespace kelvaro::skingen

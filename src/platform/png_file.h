// A frame of the back surface as a PNG file (8-bit RGB), for screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/surface.h"

namespace kelvaro {

std::vector<std::uint8_t> EncodePng(const Surface& s);
// Written whole to a temporary name, then renamed. Throws GameError.
void WritePng(const Surface& s, const std::filesystem::path& file);

}  // namespace kelvaro

// Image-list files (.il): one picture list stored in the component stream form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"

namespace kelvaro {

// One item of an image-list file, with the defaults a missing property takes.
struct ImageListFileItem {
  std::string Name;
  int PatternWidth = 0;
  int PatternHeight = 0;
  int SkipWidth = 0;
  int SkipHeight = 0;
  int Left = 0;
  int Top = 0;
  bool SystemMemory = false;
  bool Transparent = true;
  std::uint32_t TransparentColor = 0;  // 0x00BBGGRR; clFuchsia is 0x00FF00FF
  Bitmap Picture;                      // empty when the item has no picture
};

// Throws GameError("Invalid stream format") on anything it cannot read safely.
std::vector<ImageListFileItem> ReadImageListFile(std::span<const std::uint8_t> bytes);

// Writes every property of every item; `resourceName` is the resource's name
// (stored upper-case).
std::vector<std::uint8_t> WriteImageListFile(const std::vector<ImageListFileItem>& items,
                                             std::string_view resourceName);

}  // namespace kelvaro

// Pictures in memory and the Windows bitmap format (reader and writer).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelvaro {

// A picture as read from a file: top-down rows of 0x00RRGGBB pixels.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A whole .bmp file (starting "BM"). Throws GameError("Invalid stream format")
// on anything it cannot read safely.
Bitmap ReadBmp(std::span<const std::uint8_t> bytes);
// The bitmap without its 14-byte file header (info header, colour table,
// rows), as stored inside an image-list item. Also accepts a whole .bmp.
Bitmap ReadDib(std::span<const std::uint8_t> bytes);

// Writes a whole .bmp file, uncompressed, bottom-up, 24 bits per pixel.
std::vector<std::uint8_t> WriteBmp(const Bitmap& bitmap);
// The same without the file header.
std::vector<std::uint8_t> WriteDib(const Bitmap& bitmap);

}  // namespace kelvaro

/*
 * Turns a 16-bit surface into PNG bytes in memory and saves them. EncodePng widens the rows to
 * RGB, compresses them with zlib in one go, and frames header, data and end marker through Chunk.
 * WritePng encodes before the file write begins, so a failed compression throws without touching
 * the file.
 */
#include "platform/png_file.h"

#include <zlib.h>

#include <string>

#include "core/errors.h"
#include "files/file_io.h"

namespace kelvaro {
namespace {

// Highest byte first: 800 is written as 00 00 03 20.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone but the checksum covers type and data, so `start` is taken
// after the length is written.
void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Surface& s) {
  const int w = s.Width(), h = s.Height();
  // Each row: filter byte 0, then RGB; 5 and 6 bits widened to 8.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const Pixel* row = s.Row(y);
    for (int x = 0; x < w; ++x) {
      const Pixel p = row[x];
      // Repeating the high bits makes full channels reach 255: 31 gives 248 | 7, and 63 gives 252
      // | 3.
      const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      raw.push_back(static_cast<std::uint8_t>((r << 3) | (r >> 2)));
      raw.push_back(static_cast<std::uint8_t>((g << 2) | (g >> 4)));
      raw.push_back(static_cast<std::uint8_t>((b << 3) | (b >> 2)));
    }
  }
  // The bound is the worst case; compress2 replaces it with the size really used, which the resize
  // below needs.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
      Z_OK) {
    throw GameError("Cannot compress the screenshot");
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(w));
  Put32(header, static_cast<std::uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

void WritePng(const Surface& s, const std::filesystem::path& file) {
  WriteFileAtomic(file, EncodePng(s), file.filename().string());
}

}  // namespace kelvaro

// Windows bitmap reading and writing. The reader takes files from anywhere
// (skins are made by hand), so every field is checked against the bytes that
// are really there before it is used.
#include "platform/bitmap.h"

#include <array>
#include <bit>
#include <cstddef>
#include <limits>

#include "core/bytes.h"
#include "core/errors.h"

namespace kelvaro {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// Far above any picture the game uses; keeps a damaged header from asking for
// gigabytes (a 1-bit row expands 32 times in memory).
constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = 16 * 1024 * 1024;

// The reader's checks all end here, with one message whatever was wrong; as it never returns, code
// after a check may rely on what was checked.
[[noreturn]] void Invalid() {
  throw GameError("Invalid stream format");
}

// One colour channel described by a bit mask, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Mask 0x7C00 gives shift 10 and 5 bits. A mask with a gap, such as 5, is refused: it has two
  // bits, but 5 & 3 is 1 and not 5. An empty mask is allowed and its channel reads as 0. The full
  // 32-bit mask is a case of its own because shifting a 32-bit value by 32 is undefined.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m);
    // The mask must be one run of bits.
    if (((m >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1))) != (m >> shift)) {
      Invalid();
    }
  }

  std::uint32_t Get(std::uint32_t v) const {
    if (bits == 0) return 0;
    // 64 bits, since a wide channel's value times 255 does not fit in 32.
    const std::uint64_t raw = (v & mask) >> shift;
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    // Adding half of max rounds to the nearest: in 5 bits, 16 becomes (4080 + 15) / 31 = 132, and
    // the largest value, 31, becomes exactly 255.
    return static_cast<std::uint32_t>((raw * 255 + max / 2) / max);
  }
};

// What ParseInfoHeader accepted. DecodeRows leans on its limits: sides from 0 to kMaxSide, at most
// kMaxPixels in all, one of six depths, and compression 0 or 3.
struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;  // always positive here
  bool topDown = false;
  int bpp = 0;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  // Red, green, blue; they matter only for pixels of 16 and 32 bits.
  std::uint32_t masks[3] = {0, 0, 0};
  std::size_t headerEnd = 0;  // offset after the info header and any separate masks
};

Header ParseInfoHeader(std::span<const std::uint8_t> dib) {
  if (dib.size() < 4) Invalid();
  const std::uint32_t size = GetU32(dib, 0);
  if (size != 40 && size != 52 && size != 56 && size != 108 && size != 124) Invalid();
  // The fields read below all lie in the first 40 bytes, the smallest size accepted, so this one
  // check covers them.
  if (dib.size() < size) Invalid();

  Header h;
  const std::int64_t w = GetI32(dib, 4);
  // Held in 64 bits so that the lowest 32-bit value can be negated below.
  const std::int64_t hh = GetI32(dib, 8);
  h.bpp = GetU16(dib, 14);
  h.compression = GetU32(dib, 16);
  h.colorsUsed = GetU32(dib, 32);
  if (w < 0 || w > kMaxSide) Invalid();
  h.topDown = hh < 0;
  h.height = h.topDown ? -hh : hh;
  // The area has its own limit: 4096 by 4096 just passes, while 16384 by 16384 keeps to the side
  // limit and is still refused.
  if (h.height > kMaxSide || w * h.height > kMaxPixels) Invalid();
  h.width = w;
  if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32) {
    Invalid();
  }
  h.headerEnd = size;

  if (h.compression == 3) {
    if (h.bpp != 16 && h.bpp != 32) Invalid();
    // After a 40-byte header the masks are 12 separate bytes, so headerEnd becomes 52. Longer
    // headers hold them inside, at the same offset 40, so the loop below reads both kinds.
    if (size == kInfoHeaderSize) {
      if (dib.size() < size + 12) Invalid();
      h.headerEnd = size + 12;
    }
    for (int i = 0; i < 3; ++i) h.masks[i] = GetU32(dib, kInfoHeaderSize + 4 * i);
  } else if (h.compression == 0) {
    // Five bits for each colour; the top bit belongs to no mask and is ignored.
    if (h.bpp == 16) {
      h.masks[0] = 0x7C00;
      h.masks[1] = 0x03E0;
      h.masks[2] = 0x001F;
    } else {
      h.masks[0] = 0xFF0000;
      h.masks[1] = 0x00FF00;
      h.masks[2] = 0x0000FF;
    }
  } else {
    Invalid();  // run-length and embedded JPEG/PNG pictures are not read
  }
  if (h.topDown && h.compression != 0 && h.compression != 3) Invalid();
  return h;
}

// Counts entries of four bytes. A count of 0 in the header means a full table up to 8 bits: 256
// entries, or 1024 bytes, at 8 bits per pixel. A shorter table is accepted, a longer one is not.
std::size_t PaletteCount(const Header& h) {
  if (h.bpp <= 8) {
    const std::uint32_t full = 1u << h.bpp;
    if (h.colorsUsed == 0) return full;
    if (h.colorsUsed > full) Invalid();
    return h.colorsUsed;
  }
  // Larger depths may carry an optional table; it is skipped, never used.
  if (h.colorsUsed > (1u << 16)) Invalid();
  return h.colorsUsed;
}

// Decodes the rows starting at `pixels`; `palette` is the colour table.
Bitmap DecodeRows(const Header& h, std::span<const std::uint8_t> palette,
                  std::span<const std::uint8_t> pixels) {
  const std::size_t width = static_cast<std::size_t>(h.width);
  const std::size_t height = static_cast<std::size_t>(h.height);
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31)
  // / 32 * 4 gives 16 bytes.
  const std::size_t rowBytes = ((width * static_cast<std::size_t>(h.bpp) + 31) / 32) * 4;
  // Proves that every row is there before the picture is allocated; the loop below reads without
  // further checks. Dividing avoids an overflowing product, and a height of 0 must not reach the
  // division.
  if (height != 0 && rowBytes > pixels.size() / height) Invalid();

  Bitmap bmp;
  bmp.width = static_cast<int>(width);
  bmp.height = static_cast<int>(height);
  bmp.pixels.assign(width * height, 0);

  const std::size_t paletteCount = palette.size() / 4;
  auto paletteColour = [&](std::size_t index) -> std::uint32_t {
    if (index >= paletteCount) return 0;  // an index past the table shows black
    const std::uint8_t* e = &palette[index * 4];
    return (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0];
  };
  // Building these refuses broken masks before any pixel is decoded.
  const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);

  for (std::size_t row = 0; row < height; ++row) {
    const std::uint8_t* src = pixels.data() + row * rowBytes;
    // Rows are stored from the bottom up unless topDown: with height 3, the first stored row
    // becomes y = 2.
    const std::size_t y = h.topDown ? row : height - 1 - row;
    std::uint32_t* dst = bmp.pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      switch (h.bpp) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
          dst[x] = paletteColour((src[x / 8] >> (7 - x % 8)) & 1);
          break;
        case 4:
          // The even pixel of each pair is in the high half of the byte.
          dst[x] = paletteColour((src[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F);
          break;
        case 8:
          dst[x] = paletteColour(src[x]);
          break;
        case 24: {
          const std::uint8_t* p = src + x * 3;
          // Stored as blue, green, red; the result is 0xRRGGBB.
          dst[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
          break;
        }
        default: {
          const std::uint8_t* p = src + x * static_cast<std::size_t>(h.bpp / 8);
          std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
          // Only 32-bit pixels have these two bytes; for a 16-bit one they would belong to the
          // next pixel or lie past the data.
          if (h.bpp == 32) v |= (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
          dst[x] = (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
          break;
        }
      }
    }
  }
  return bmp;
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  PutI32(out, at, static_cast<std::int32_t>(v));
}

}  // namespace

Bitmap ReadBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') Invalid();
  const std::uint32_t pixelOffset = GetU32(bytes, 10);
  const auto dib = bytes.subspan(kFileHeaderSize);
  const Header h = ParseInfoHeader(dib);
  const std::size_t paletteBytes = PaletteCount(h) * 4;
  // The colour table follows the headers; the rows start where the file says.
  if (h.bpp <= 8 && dib.size() - h.headerEnd < paletteBytes) Invalid();
  const std::size_t palettePresent = h.bpp <= 8 ? paletteBytes : 0;
  // The rows may start later than the tables end, but not inside them. With a 40-byte header and
  // 256 colours the lowest offset is 14 + 40 + 1024 = 1078.
  if (pixelOffset < kFileHeaderSize + h.headerEnd + palettePresent) Invalid();
  if (pixelOffset > bytes.size()) Invalid();
  return DecodeRows(h, dib.subspan(h.headerEnd, palettePresent), bytes.subspan(pixelOffset));
}

Bitmap ReadDib(std::span<const std::uint8_t> bytes) {
  // A whole file is taken too. The two letters cannot be mistaken for a header size: as its low
  // bytes they make 19778, which no accepted size has.
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ReadBmp(bytes);
  const Header h = ParseInfoHeader(bytes);
  const std::size_t paletteBytes = PaletteCount(h) * 4;
  // There is no offset to the rows here, so they start right behind the table, and even a table
  // that is not used must be complete to be skipped. The subtraction cannot wrap, as headerEnd was
  // checked against the size.
  if (bytes.size() - h.headerEnd < paletteBytes) Invalid();
  const auto palette =
      h.bpp <= 8 ? bytes.subspan(h.headerEnd, paletteBytes) : std::span<const std::uint8_t>();
  return DecodeRows(h, palette, bytes.subspan(h.headerEnd + paletteBytes));
}

std::vector<std::uint8_t> WriteDib(const Bitmap& bitmap) {
  // The copy loop indexes pixels by width and height, so the three must agree; an empty picture
  // passes.
  if (bitmap.width < 0 || bitmap.height < 0 ||
      bitmap.pixels.size() !=
          static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)) {
    throw GameError("Invalid bitmap size");
  }
  const std::size_t width = static_cast<std::size_t>(bitmap.width);
  const std::size_t height = static_cast<std::size_t>(bitmap.height);
  const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::size_t imageSize = rowBytes * height;
  // Leaves room for both headers, so that the file size WriteBmp stores fits in 32 bits as well.
  if (imageSize > std::numeric_limits<std::uint32_t>::max() - kInfoHeaderSize - kFileHeaderSize) {
    throw GameError("Invalid bitmap size");
  }

  // The zeros also serve as row padding and as the header fields not set below, among them the
  // colour count.
  std::vector<std::uint8_t> out(kInfoHeaderSize + imageSize, 0);
  PutU32(out, 0, kInfoHeaderSize);
  PutI32(out, 4, bitmap.width);
  // A positive height marks the rows as bottom-up, which the loop below must match.
  PutI32(out, 8, bitmap.height);
  PutU16(out, 12, 1);
  PutU16(out, 14, 24);
  PutU32(out, 16, 0);
  PutU32(out, 20, static_cast<std::uint32_t>(imageSize));
  PutI32(out, 24, 2835);  // 72 dots per inch
  PutI32(out, 28, 2835);
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = out.data() + kInfoHeaderSize + (height - 1 - y) * rowBytes;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t c = bitmap.pixels[y * width + x];
      row[x * 3] = static_cast<std::uint8_t>(c);
      row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(c >> 16);
    }
  }
  return out;
}

std::vector<std::uint8_t> WriteBmp(const Bitmap& bitmap) {
  std::vector<std::uint8_t> out = WriteDib(bitmap);
  std::array<std::uint8_t, kFileHeaderSize> header{'B', 'M'};
  PutI32(header, 2, static_cast<std::int32_t>(kFileHeaderSize + out.size()));
  // The rows start at 14 + 40 = 54, as WriteDib writes no colour table.
  PutI32(header, 10, static_cast<std::int32_t>(kFileHeaderSize + kInfoHeaderSize));
  out.insert(out.begin(), header.begin(), header.end());
  return out;
}

}  // namespace kelvaro

/*
 * Tests the bitmap reader and writer on byte streams built in memory. A shape lists the header
 * fields and stored rows; it is serialised as a bare DIB, and the BMP form puts a 14-byte file
 * header in front of the same bytes, so one shape can feed both readers. Valid shapes are compared
 * with pixels worked out by hand, written bitmaps are read back, and damaged ones must raise the
 * one expected error.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"

namespace kelvaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first; the casts drop anything above 16 bits.
void Add16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Add32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A bitmap built field by field, as a paint program would write it.
struct BmpShape {
  std::uint32_t headerSize = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  // Zero asks for the full table of the depth: 2 entries at 1 bit, 256 at 8 bits.
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks;    // written after a 40-byte header, or inside a larger one
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  Bytes rows;                          // as stored, padding included
};

Bytes MakeDib(const BmpShape& s) {
  Bytes b;
  Add32(b, s.headerSize);
  Add32(b, static_cast<std::uint32_t>(s.width));
  Add32(b, static_cast<std::uint32_t>(s.height));
  Add16(b, 1);
  Add16(b, s.bpp);
  Add32(b, s.compression);
  Add32(b, static_cast<std::uint32_t>(s.rows.size()));
  Add32(b, 0);
  Add32(b, 0);
  Add32(b, s.colorsUsed);
  Add32(b, 0);
  // Masks follow the 40 bytes of fixed fields. In a 124-byte header three masks reach byte 52 and
  // the loop below adds 72 zeros; after a 40-byte header it adds none.
  for (auto m : s.masks) Add32(b, m);
  while (b.size() < s.headerSize) b.push_back(0);
  for (auto c : s.palette) Add32(b, c);
  b.insert(b.end(), s.rows.begin(), s.rows.end());
  return b;
}

Bytes MakeBmp(const BmpShape& s) {
  const Bytes dib = MakeDib(s);
  // The size of a 40-byte header does not count the masks behind it, so the pixel offset must add
  // them: the 5-6-5 variant has its pixels at 14 + 40 + 12 = 66. Larger headers already include
  // them.
  const std::size_t masksOutside = s.headerSize == 40 ? s.masks.size() * 4 : 0;
  Bytes b{'B', 'M'};
  Add32(b, static_cast<std::uint32_t>(14 + dib.size()));
  Add32(b, 0);
  Add32(b, static_cast<std::uint32_t>(14 + s.headerSize + masksOutside + s.palette.size() * 4));
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// FAIL returns from the function, and an exception other than GameError escapes and fails the
// test.
void ExpectInvalid(const Bytes& bytes, bool dib = false) {
  try {
    if (dib) {
      ReadDib(bytes);
    } else {
      ReadBmp(bytes);
    }
    FAIL() << "accepted a damaged bitmap";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Invalid stream format");
  }
}

struct Variant {
  std::string name;
  BmpShape shape;
  std::vector<std::uint32_t> expected;  // top-down, 0x00RRGGBB
};

// Stored values are little-endian. The 5-5-5 bytes 00 7C form 0x7C00, full red, which must widen
// to 0xFF; the 24-bit bytes 03 02 01 are blue, green, red and give 0x010203.
std::vector<Variant> Variants() {
  std::vector<Variant> v;
  // 1 bit: 3 x 2, bottom-up; bottom row 1,0,1 then top row 0,1,1.
  v.push_back({"1bpp",
               {40, 3, 2, 1, 0, 0, {}, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x60, 0, 0, 0}},
               {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF}});
  // 4 bit with a short colour table: 3 x 1.
  v.push_back({"4bpp",
               {40, 3, 1, 4, 0, 3, {}, {0x112233, 0x445566, 0x778899}, {0x12, 0x00, 0, 0}},
               {0x445566, 0x778899, 0x112233}});
  // 8 bit, top-down; an index past the table shows black.
  v.push_back({"8bpp top-down",
               {40, 2, -2, 8, 0, 2, {}, {0xFF0000, 0x00FF00}, {0, 1, 0, 0, 1, 7, 0, 0}},
               {0xFF0000, 0x00FF00, 0x00FF00, 0x000000}});
  // 16 bit with no masks is 5-5-5.
  v.push_back(
      {"16bpp 555", {40, 2, 1, 16, 0, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00}}, {0xFF0000, 0x0000FF}});
  // 16 bit 5-6-5 through bit fields.
  v.push_back({"16bpp 565",
               {40, 2, 1, 16, 3, 0, {0xF800, 0x07E0, 0x001F}, {}, {0xE0, 0x07, 0x00, 0xF8}},
               {0x00FF00, 0xFF0000}});
  // 24 bit with row padding, bottom-up.
  v.push_back({"24bpp",
               {40, 1, 2, 24, 0, 0, {}, {}, {0x03, 0x02, 0x01, 0, 0x06, 0x05, 0x04, 0}},
               {0x040506, 0x010203}});
  // 32 bit plain; the fourth byte is ignored.
  v.push_back({"32bpp", {40, 1, 1, 32, 0, 0, {}, {}, {0x30, 0x20, 0x10, 0x99}}, {0x102030}});
  // 32 bit with swapped masks in a 124-byte header.
  v.push_back(
      {"32bpp v5 masks",
       {124, 1, 1, 32, 3, 0, {0x000000FF, 0x0000FF00, 0x00FF0000}, {}, {0x11, 0x22, 0x33, 0}},
       {0x112233}});
  // A 108-byte header without compression ignores the masks in it.
  v.push_back(
      {"v4 plain", {108, 1, 1, 24, 0, 0, {0x1, 0x2, 0x4}, {}, {0x01, 0x02, 0x03, 0}}, {0x030201}});
  return v;
}

TEST(BitmapTest, ReadsEveryDepthAndLayout) {
  for (const auto& v : Variants()) {
    SCOPED_TRACE(v.name);
    for (bool dib : {false, true}) {
      const Bitmap b = dib ? ReadDib(MakeDib(v.shape)) : ReadBmp(MakeBmp(v.shape));
      EXPECT_EQ(b.width, v.shape.width);
      // The sign of the height only tells the row order, so -2 is reported as 2.
      EXPECT_EQ(b.height, std::abs(v.shape.height));
      EXPECT_EQ(b.pixels, v.expected);
    }
  }
}

TEST(BitmapTest, WrittenBitmapsReadBack) {
  // Widths 1 to 4 need 1, 2, 3 and 0 padding bytes per row, which covers each possible padding.
  for (int width : {1, 2, 3, 4, 5, 60}) {
    Bitmap b;
    b.width = width;
    b.height = 3;
    for (int i = 0; i < width * 3; ++i)
      b.pixels.push_back(static_cast<std::uint32_t>(i * 0x010305));
    const Bytes bmp = WriteBmp(b);
    // Headers take 14 + 40 bytes. At width 5 a row of 15 bytes is padded to 16, so the file has 54
    // + 48 = 102.
    EXPECT_EQ(bmp.size(), 54u + 3u * ((width * 3u + 3u) / 4u * 4u));
    EXPECT_EQ(ReadBmp(bmp).pixels, b.pixels);
    EXPECT_EQ(ReadDib(WriteDib(b)).pixels, b.pixels);
    EXPECT_EQ(ReadDib(bmp).pixels, b.pixels);  // a whole file where a DIB is expected
  }
}

TEST(BitmapTest, RefusesDamagedFiles) {
  // Two rows of 6 bytes, each padded to 8, make the 16 bytes.
  const BmpShape good{40, 2, 2, 24, 0, 0, {}, {}, Bytes(16, 0)};
  ExpectInvalid({});
  ExpectInvalid({'B', 'M'});
  ExpectInvalid({}, true);

  Bytes bmp = MakeBmp(good);
  ASSERT_NO_THROW(ReadBmp(bmp));
  // Even a cut within the last row's padding must be refused.
  for (std::size_t n = 0; n < bmp.size(); ++n) ExpectInvalid(Bytes(bmp.begin(), bmp.begin() + n));

  struct Case {
    std::string name;
    BmpShape shape;
  };
  // Each shape breaks one rule. The mask 0xF0F has a gap in its bits, 100000 x 100000 pixels
  // overflow 32 bits, and the last case needs 256 colours but stores two.
  std::vector<Case> cases = {
      {"header size", {41, 2, 2, 24, 0, 0, {}, {}, Bytes(16, 0)}},
      {"depth", {40, 2, 2, 7, 0, 0, {}, {}, Bytes(16, 0)}},
      {"run-length", {40, 2, 2, 8, 1, 0, {}, {}, Bytes(16, 0)}},
      {"bit fields at 24 bits", {40, 2, 2, 24, 3, 0, {0xFF, 0xFF00, 0xFF0000}, {}, Bytes(16, 0)}},
      {"split mask", {40, 1, 1, 32, 3, 0, {0xF0F, 0xF0, 0xF000}, {}, Bytes(4, 0)}},
      {"negative width", {40, -2, 2, 24, 0, 0, {}, {}, Bytes(16, 0)}},
      {"huge", {40, 100000, 100000, 1, 0, 0, {}, {0, 0}, Bytes(16, 0)}},
      {"more colours than bits allow", {40, 1, 1, 1, 0, 3, {}, {0, 0, 0}, Bytes(4, 0)}},
      {"colour table past the end", {40, 1, 1, 8, 0, 0, {}, {0, 0}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectInvalid(MakeBmp(c.shape));
    ExpectInvalid(MakeDib(c.shape), true);
  }

  // Pixel offset past the end of the file, or inside the headers.
  for (std::uint32_t offset : {1000u, 20u}) {
    Bytes b = MakeBmp(good);
    // Bytes 10 to 13 hold the pixel offset. The right value here is 54 in a file of 70 bytes, and
    // 20 points into the DIB header.
    for (int i = 0; i < 4; ++i) b[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    ExpectInvalid(b);
  }
}

// Complete headers with a size of 0 x 0 are valid, unlike an empty stream.
TEST(BitmapTest, EmptyBitmapIsNoError) {
  const Bitmap b = ReadBmp(MakeBmp({40, 0, 0, 24, 0, 0, {}, {}, {}}));
  EXPECT_EQ(b.width, 0);
  EXPECT_TRUE(b.pixels.empty());
}

}  // namespace
}  // namespace kelvaro

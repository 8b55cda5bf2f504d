/*
 * Tests reading and writing of image lists kept in a binary component stream. Items go through the
 * writer and back, and a second file is assembled byte by byte, so the reader is also held to
 * layouts chosen independently of the writer. Both kinds of file are then cut short, and damaged
 * copies must end in the one expected error; a flipped byte may also still read.
 */
#include "platform/image_list_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/errors.h"

namespace kelvaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a stream by hand, following the published layout of the format.
struct Stream {
  Bytes b;
  // Returns the stream itself, so a chain of calls reads in file order.
  Stream& U8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  // Low half first: 0x00336699 is stored as 99 66 33 00.
  Stream& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  // Writes no length; where the format needs one, the caller puts it in front.
  Stream& Raw(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Stream& Raw(const Bytes& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // The length is a single byte, so the text may have at most 255 characters.
  Stream& Short(std::string_view s) { return U8(static_cast<std::uint8_t>(s.size())).Raw(s); }
  // Marks where a property starts; its value type byte and value must follow.
  Stream& Name(std::string_view property) { return Short(property); }
};

// Odd squares are fuchsia, the others depend on the column. The mask keeps the top byte clear, as
// from column 15 on the product exceeds 24 bits: 0x1020300 becomes 0x020300.
Bitmap Checker(int w, int h) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      b.pixels.push_back((x + y) % 2 ? 0xFF00FF : (0x102030u * (x + 1)) & 0xFFFFFF);
  }
  return b;
}

// Errors found inside an embedded picture must carry the same text as those of the stream around
// it.
void ExpectInvalid(const Bytes& bytes) {
  try {
    ReadImageListFile(bytes);
    FAIL() << "accepted a damaged image-list file";
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "Invalid stream format");
  }
}

std::vector<ImageListFileItem> SampleItems() {
  std::vector<ImageListFileItem> items(4);
  items[0].Name = "Planet";
  items[0].PatternWidth = 60;
  items[0].PatternHeight = 60;
  items[0].Picture = Checker(240, 60);
  items[0].TransparentColor = 0xFF00FF;
  items[0].Left = 642;
  items[0].Top = 501;
  items[1].Name = std::string(300, 'x');  // longer than a short string
  items[1].Transparent = false;
  items[1].SystemMemory = true;
  items[1].TransparentColor = 0x123456;  // no identifier for it
  // Too low for a 16-bit integer, while the -5 below fits in a signed byte.
  items[1].Left = -70000;
  items[1].Top = -5;
  items[1].SkipWidth = 1;
  // Above 127, so it would come back as -56 if handled as a signed byte.
  items[1].SkipHeight = 200;
  items[1].Picture = Checker(3, 5);
  // items[2] keeps every default and has no picture
  items[3].Name = "Last";
  items[3].Picture = Checker(1, 1);
  return items;
}

TEST(ImageListFileTest, WrittenItemsReadBackOneByOne) {
  const auto items = SampleItems();
  const Bytes file = WriteImageListFile(items, "Buttons");
  // Resource header: marker, type 10, upper-case name, flags, size of the rest.
  ASSERT_GT(file.size(), 20u);
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 10);
  // The marker and the 16-bit type take bytes 0 to 2. Seven letters and the closing zero fill 3 to
  // 10, then come the flags at 11, the size at 13 and the stream at 17. A name of another length
  // would move all the later offsets. The explicit 8 keeps the zero in the comparison.
  EXPECT_EQ(std::string(file.begin() + 3, file.begin() + 11), std::string("BUTTONS\0", 8));
  EXPECT_EQ(file[11] | file[12] << 8, 0x1030);
  const std::uint32_t size = file[13] | file[14] << 8 | file[15] << 16 | file[16] << 24;
  EXPECT_EQ(size, file.size() - 17);
  EXPECT_EQ(std::string(file.begin() + 17, file.begin() + 21), "TPF0");

  const auto back = ReadImageListFile(file);
  // Must stop the test on a mismatch, since the loop indexes both lists.
  ASSERT_EQ(back.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& a = items[i];
    const auto& b = back[i];
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.PatternWidth, a.PatternWidth);
    EXPECT_EQ(b.PatternHeight, a.PatternHeight);
    EXPECT_EQ(b.SkipWidth, a.SkipWidth);
    EXPECT_EQ(b.SkipHeight, a.SkipHeight);
    EXPECT_EQ(b.Left, a.Left);
    EXPECT_EQ(b.Top, a.Top);
    EXPECT_EQ(b.SystemMemory, a.SystemMemory);
    EXPECT_EQ(b.Transparent, a.Transparent);
    EXPECT_EQ(b.TransparentColor, a.TransparentColor);
    EXPECT_EQ(b.Picture.width, a.Picture.width);
    EXPECT_EQ(b.Picture.height, a.Picture.height);
    EXPECT_EQ(b.Picture.pixels, a.Picture.pixels);
  }
  EXPECT_TRUE(ReadImageListFile(WriteImageListFile({}, "empty")).empty());
}

// A DIB of 2 x 1 pixels at 8 bits with a two-colour table.
Bytes SmallDib() {
  Stream s;
  s.U32(40).U32(2).U32(1).U16(1).U16(8).U32(0).U32(4).U32(0).U32(0).U32(2).U32(0);
  s.U32(0x0000FF).U32(0xFF00FF);  // blue, fuchsia
  // Indexes 1 and 0, then two bytes that pad the row to four: the pixels read as fuchsia, blue.
  s.U8(1).U8(0).U8(0).U8(0);
  return s.b;
}

Bytes HandMadeFile() {
  Stream s;
  // The size is left at 0 and the file must still read.
  s.U8(0xFF).U16(10).Raw("TPICTURECOLLECTIONCOMPONENT").U8(0).U16(0x1030).U32(0);
  s.Raw("TPF0");
  s.U8(0xF2).U8(2).U8(0);  // prefix: flags with a child position
  s.Short("TPictureCollectionComponent").Short("Icons");
  s.Name("Tag").U8(4).U32(7);  // a property before the list
  // Type 14 opens a collection. An item is an optional order value, a 1, its properties and a 0;
  // another 0 in place of an item ends the collection.
  s.Name("List").U8(14);

  // Item 1: an order value, properties out of order, unknown ones of many types.
  s.U8(2).U8(0).U8(1);
  s.Name("TransparentColor").U8(7).Short("clFuchsia");
  // The count is in 16-bit units, so 2 means four bytes to skip.
  s.Name("Hint").U8(18).U32(2).U16('h').U16(0x263A);
  s.Name("Scale").U8(5).Raw(Bytes(10, 0x40));
  s.Name("Ratio").U8(15).U32(0x3F800000);
  s.Name("Stamp").U8(17).Raw(Bytes(8, 1));
  s.Name("Big").U8(19).U32(1).U32(2);
  s.Name("Price").U8(16).Raw(Bytes(8, 2));
  // A set is a run of short strings closed by an empty one.
  s.Name("Flags").U8(11).Short("a").Short("bc").U8(0);
  // The inner list has its own closing 0, so skipping must follow the nesting and not stop at the
  // first zero.
  s.Name("Nested").U8(1).U8(2).U8(5).U8(1).U8(6).Short("x").U8(0).U8(9).U8(0);
  s.Name("Notes").U8(12).U32(3).Raw("abc");
  s.Name("Utf").U8(20).U32(2).Raw("ok");
  s.Name("Nothing").U8(13);
  s.Name("Inner").U8(14).U8(1).Name("A").U8(8).U8(0).U8(0);
  // A 16-bit value that must be sign-extended: 0xFFFE is -2.
  s.Name("Left").U8(3).U16(0xFFFE);
  s.Name("Top").U8(4).U32(600);
  s.Name("PatternWidth").U8(2).U8(2);
  s.Name("Picture.Data").U8(10);
  const Bytes dib = SmallDib();
  // The binary length covers the class name too: 1 length byte, 4 letters and the 52 bytes of the
  // DIB make 57.
  s.U32(static_cast<std::uint32_t>(5 + dib.size())).Short("TDIB").Raw(dib);
  s.Name("Name").U8(6).Short("Gem");
  s.Name("Transparent").U8(8);
  s.Name("SystemMemory").U8(9);
  s.U8(0);

  // Item 2: nothing but the markers, so every property takes its default.
  s.U8(1).U8(0);

  // Item 3: a colour given as an integer and the name in a long string.
  s.U8(1);
  s.Name("TransparentColor").U8(4).U32(0x00336699);
  // Type 12 has a 32-bit length where type 6, used in item 1, has one byte.
  s.Name("Name").U8(12).U32(4).Raw("Long");
  s.U8(0);

  s.U8(0);  // end of the collection
  s.Name("Visible").U8(9);
  s.U8(0);  // end of the properties
  // One child component, skipped.
  s.Short("TTimer").Short("Clock").Name("Interval").U8(3).U16(30).U8(0).U8(0);
  s.U8(0);  // end of the children
  return s.b;
}

TEST(ImageListFileTest, ReadsAHandMadeFile) {
  const auto items = ReadImageListFile(HandMadeFile());
  ASSERT_EQ(items.size(), 3u);

  EXPECT_EQ(items[0].Name, "Gem");
  EXPECT_EQ(items[0].TransparentColor, 0xFF00FFu);
  EXPECT_EQ(items[0].Left, -2);
  EXPECT_EQ(items[0].Top, 600);
  EXPECT_EQ(items[0].PatternWidth, 2);
  EXPECT_EQ(items[0].PatternHeight, 0);
  EXPECT_FALSE(items[0].Transparent);
  EXPECT_TRUE(items[0].SystemMemory);
  EXPECT_EQ(items[0].Picture.width, 2);
  EXPECT_EQ(items[0].Picture.pixels, (std::vector<std::uint32_t>{0xFF00FF, 0x0000FF}));

  EXPECT_EQ(items[1].Name, "");
  EXPECT_TRUE(items[1].Transparent);
  EXPECT_FALSE(items[1].SystemMemory);
  EXPECT_EQ(items[1].TransparentColor, 0u);
  EXPECT_EQ(items[1].PatternWidth, 0);
  EXPECT_EQ(items[1].Left, 0);
  EXPECT_TRUE(items[1].Picture.pixels.empty());

  EXPECT_EQ(items[2].Name, "Long");
  EXPECT_EQ(items[2].TransparentColor, 0x336699u);
}

TEST(ImageListFileTest, AcceptsAWholeBmpAsPictureData) {
  ImageListFileItem item;
  item.Picture = Checker(3, 2);
  const Bytes bmp = WriteBmp(item.Picture);
  for (bool lengthFirst : {false, true}) {
    Stream s;
    s.Raw("TPF0").Short("TPictureCollectionComponent").Short("");
    s.Name("List").U8(14).U8(1).Name("Picture.Data").U8(10);
    // The picture may have its own 32-bit length in front. The BMP here has 54 + 2 * 12 = 78
    // bytes, so inner is 78 or 82; the 8 added below is the length byte and the seven letters of
    // the class name.
    const std::uint32_t inner = static_cast<std::uint32_t>(bmp.size()) + (lengthFirst ? 4 : 0);
    s.U32(inner + 8).Short("TBitmap");
    if (lengthFirst) s.U32(static_cast<std::uint32_t>(bmp.size()));
    // The zeros end the item, the collection, the component's properties and its children.
    s.Raw(bmp).U8(0).U8(0).U8(0).U8(0);
    const auto items = ReadImageListFile(s.b);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Picture.pixels, item.Picture.pixels);
  }
}

TEST(ImageListFileTest, EveryTruncationIsRefused) {
  for (const Bytes& file : {HandMadeFile(), WriteImageListFile(SampleItems(), "x")}) {
    ASSERT_NO_THROW(ReadImageListFile(file));
    // Goes up to the file without its last byte, so the closing zero is required even when all
    // items have been read.
    for (std::size_t n = 0; n < file.size(); ++n)
      ExpectInvalid(Bytes(file.begin(), file.begin() + n));
  }
}

TEST(ImageListFileTest, RefusesDamagedFiles) {
  const Bytes good = HandMadeFile();
  // Overwrites the first match in place. Both texts must have the same length, or the bytes after
  // the match would be damaged as well. Including the type byte in the search tells Transparent
  // from TransparentColor, which comes earlier.
  auto patched = [&](std::string_view find, std::string_view replace) {
    Bytes b = good;
    const Bytes f(find.begin(), find.end());
    auto it = std::search(b.begin(), b.end(), f.begin(), f.end());
    EXPECT_NE(it, b.end()) << find;
    std::copy(replace.begin(), replace.end(), it);
    return b;
  };
  struct Case {
    std::string name;
    Bytes bytes;
  };
  std::vector<Case> cases = {
      {"resource type",
       patched(std::string_view("\xFF\x0A\x00", 3), std::string_view("\xFF\x0B\x00", 3))},
      {"signature", patched("TPF0", "TPF1")},
      {"unknown colour", patched("clFuchsia", "clFuchsiz")},
      {"name as a boolean",
       patched(std::string_view("\x04Name\x06", 6), std::string_view("\x04Name\x08", 6))},
      {"flag as an integer",
       patched(std::string_view("Transparent\x08", 12), std::string_view("Transparent\x02", 12))},
      {"unknown value type",
       patched(std::string_view("Nothing\x0D", 8), std::string_view("Nothing\x30", 8))},
      {"broken picture", patched(std::string_view("TDIB\x28", 5), std::string_view("TDIB\x29", 5))},
  };
  // A binary value longer than the file.
  {
    Stream s;
    s.Raw("TPF0").Short("C").Short("").Name("List").U8(14).U8(1).Name("Picture.Data").U8(10);
    // The position after this length is 32, and adding 0xFFFFFFF0 in 32 bits would wrap to 16,
    // which looks like a place inside the file.
    s.U32(0xFFFFFFF0).Raw("TDIB");
    cases.push_back({"binary past the end", s.b});
  }
  // Lists nested deeper than any real file.
  {
    Stream s;
    s.Raw("TPF0").Short("C").Short("").Name("Deep");
    // Each 1 opens a list within the last one. The reader must refuse this with its own error
    // before the recursion exhausts the stack.
    for (int i = 0; i < 10000; ++i) s.U8(1);
    cases.push_back({"deep nesting", s.b});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectInvalid(c.bytes);
  }
}

TEST(ImageListFileTest, SurvivesEveryFlippedByte) {
  // Any single damaged byte either reads or is refused with the stream error.
  const Bytes good = WriteImageListFile(SampleItems(), "x");
  // Tries bytes 0, 7, 14 and so on, each in a fresh copy, so one byte at a time is wrong.
  for (std::size_t i = 0; i < good.size(); i += 7) {
    Bytes b = good;
    b[i] ^= 0xA5;
    try {
      // The result is not checked, because a changed pixel, for one, still leaves a valid file.
      ReadImageListFile(b);
    } catch (const GameError& e) {
      EXPECT_STREQ(e.what(), "Invalid stream format");
    }
  }
}

}  // namespace
}  // namespace kelvaro

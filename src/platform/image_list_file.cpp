// Image-list files: a resource header, then one component in the window
// toolkit's binary stream form whose `List` collection holds the items.
// Files may come from anyone (hand-made skins), so the reader checks every
// length against the bytes there and refuses anything it cannot follow.
#include "platform/image_list_file.h"

#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <optional>

#include "core/bytes.h"
#include "core/errors.h"

namespace kelvaro {
namespace {

// The byte in front of each value, telling how it is stored. The numbers are part of the file
// format and must not change. Zero also serves as the end mark of lists, collections and children.
enum ValueType : std::uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};

// The reader insists on the type but skips the flags; the writer puts out both.
constexpr std::uint16_t kResourceType = 10;
constexpr std::uint16_t kResourceFlags = 0x1030;
// Lists inside lists are legal; a damaged file must not exhaust the stack.
constexpr int kMaxNesting = 32;

struct NamedColour {
  const char* name;
  std::uint32_t value;
};
// Red is in the lowest byte, so clRed is 0x0000FF. The reader looks up values by name here and the
// writer names by value, so both follow a change to the table.
constexpr std::array<NamedColour, 16> kColours{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
}};

// The text has to stay equal to kInvalidStreamFormat, because the file loaders compare against it
// before they add the path.
[[noreturn]] void Invalid() {
  throw GameError("Invalid stream format");
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // above 127 may have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A cursor over bytes it does not own; the caller's buffer must outlive it and the spans it hands
// out. Reading moves forward through Take, which holds the bounds check, so pos_ stays within the
// bytes and Left() cannot wrap round.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - pos_; }

  std::span<const std::uint8_t> Take(std::size_t n) {
    // Comparing with what is left avoids the sum pos_ + n, which could overflow for a huge length.
    if (n > Left()) Invalid();
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::uint8_t U8() { return Take(1)[0]; }
  std::uint8_t Peek() const {
    if (Left() == 0) Invalid();
    return bytes_[pos_];
  }
  std::uint16_t U16() { return GetU16(Take(2), 0); }
  std::uint32_t U32() { return GetU32(Take(4), 0); }
  std::string ShortString() {
    const std::size_t n = U8();
    auto s = Take(n);
    return std::string(s.begin(), s.end());
  }
  std::string Chars(std::size_t n) {
    auto s = Take(n);
    return std::string(s.begin(), s.end());
  }

  // Reads a typed integer of any size.
  std::int64_t Integer(std::uint8_t type) {
    // The cast to the signed type of the same width extends the sign: the int8 byte 0xFE becomes
    // -2, not 254.
    switch (type) {
      case vaInt8:
        return static_cast<std::int8_t>(U8());
      case vaInt16:
        return static_cast<std::int16_t>(U16());
      case vaInt32:
        return static_cast<std::int32_t>(U32());
      case vaInt64: {
        // The low half comes first. The two reads are separate statements because their order
        // matters.
        const std::uint64_t lo = U32();
        const std::uint64_t hi = U32();
        return static_cast<std::int64_t>(lo | (hi << 32));
      }
      default:
        Invalid();
    }
  }

  // Text of any string type; wide characters outside ASCII become '?'.
  std::string Text(std::uint8_t type) {
    switch (type) {
      case vaString:
        return ShortString();
      case vaLString:
      case vaUTF8String:
        return Chars(U32());
      case vaWString: {
        const std::size_t count = U32();
        // The count is in 16-bit units, so it is held against half the remaining bytes. This
        // refuses an absurd count before the loop starts building text.
        if (count > Left() / 2) Invalid();
        std::string s;
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint16_t c = U16();
          s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return s;
      }
      default:
        Invalid();
    }
  }

  // Moves past one value whose type byte has already been read. Even unwanted values must be
  // followed exactly, since the next property name starts right behind them. Each nested list or
  // collection adds one to `depth`.
  void SkipValue(std::uint8_t type, int depth) {
    if (depth > kMaxNesting) Invalid();
    switch (type) {
      case vaNull:
      case vaFalse:
      case vaTrue:
      case vaNil:
        return;
      case vaList:
        // Each element brings its own type byte, and a zero in that place ends the list.
        for (std::uint8_t t = U8(); t != vaNull; t = U8()) SkipValue(t, depth + 1);
        return;
      case vaInt8:
        Take(1);
        return;
      case vaInt16:
        Take(2);
        return;
      case vaInt32:
      case vaSingle:
        Take(4);
        return;
      case vaExtended:
        Take(10);
        return;
      case vaCurrency:
      case vaDate:
      case vaInt64:
        Take(8);
        return;
      case vaString:
      case vaIdent:
        Take(U8());
        return;
      case vaBinary:
      case vaLString:
      case vaUTF8String:
        Take(U32());
        return;
      case vaWString: {
        const std::size_t count = U32();
        if (count > Left() / 2) Invalid();
        Take(count * 2);
        return;
      }
      case vaSet:
        // A set is a row of short strings ended by an empty one. The byte just read is the length
        // of the next string, so the cursor steps back for ShortString to read it whole.
        while (U8() != 0) {
          --pos_;
          ShortString();
        }
        return;
      case vaCollection:
        while (Peek() != vaNull) {
          SkipItemStart();
          SkipProperties(depth + 1);
        }
        U8();
        return;
      default:
        Invalid();
    }
  }

  // A collection item: an optional order value, then the List marker.
  void SkipItemStart() {
    const std::uint8_t t = U8();
    if (t == vaInt8 || t == vaInt16 || t == vaInt32) {
      Integer(t);
      if (U8() != vaList) Invalid();
    } else if (t != vaList) {
      Invalid();
    }
  }

  void SkipProperties(int depth) {
    // An empty name, which is a single zero byte, ends the properties.
    for (std::string name = ShortString(); !name.empty(); name = ShortString()) {
      SkipValue(U8(), depth);
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

int IntProperty(Reader& r, std::uint8_t type) {
  const std::int64_t v = r.Integer(type);
  // A 64-bit value can exceed int: 3000000000 is refused here rather than cut down to a different
  // number.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Invalid();
  return static_cast<int>(v);
}

// The type byte is itself the value, so there is nothing more to read.
bool BoolProperty(std::uint8_t type) {
  if (type == vaTrue) return true;
  if (type == vaFalse) return false;
  Invalid();
}

std::uint32_t ColourProperty(Reader& r, std::uint8_t type) {
  if (type == vaIdent) {
    const std::string name = r.ShortString();
    for (const auto& c : kColours) {
      if (SameText(name, c.name)) return c.value;
    }
    // A name outside the table makes the whole file invalid, as no colour could be given for it.
    Invalid();
  }
  // A negative number keeps its 32 bits: -1 becomes 0xFFFFFFFF. PutColour makes the opposite cast
  // when it writes.
  return static_cast<std::uint32_t>(IntProperty(r, type));
}

// The picture's class name, then its bitmap. An empty class name is an item
// without a picture.
Bitmap PictureProperty(Reader& r, std::uint8_t type) {
  if (type != vaBinary) Invalid();
  // A reader of its own confines the picture to its block. The outer reader already stands behind
  // the block, whatever is made of the bytes inside.
  Reader data(r.Take(r.U32()));
  const std::string className = data.ShortString();
  if (className.empty()) return {};
  const auto rest = data.Take(data.Left());
  // Some writers put a length before a whole .bmp file.
  if (rest.size() >= 6 && rest[4] == 'B' && rest[5] == 'M' && GetU32(rest, 0) == rest.size() - 4) {
    // The length counts only what follows it: 1004 remaining bytes must start with the number
    // 1000. Those four bytes are dropped so that ReadBmp starts at "BM".
    return ReadBmp(rest.subspan(4));
  }
  return ReadDib(rest);
}

// Properties may come in any order. One that is absent keeps the default of ImageListFileItem, and
// of a repeated one the last counts. Names are matched with their exact case.
ImageListFileItem ReadItem(Reader& r) {
  r.SkipItemStart();
  ImageListFileItem item;
  for (std::string name = r.ShortString(); !name.empty(); name = r.ShortString()) {
    const std::uint8_t type = r.U8();
    if (name == "Name") {
      item.Name = r.Text(type);
    } else if (name == "PatternWidth") {
      item.PatternWidth = IntProperty(r, type);
    } else if (name == "PatternHeight") {
      item.PatternHeight = IntProperty(r, type);
    } else if (name == "SkipWidth") {
      item.SkipWidth = IntProperty(r, type);
    } else if (name == "SkipHeight") {
      item.SkipHeight = IntProperty(r, type);
    } else if (name == "Left") {
      item.Left = IntProperty(r, type);
    } else if (name == "Top") {
      item.Top = IntProperty(r, type);
    } else if (name == "SystemMemory") {
      item.SystemMemory = BoolProperty(type);
    } else if (name == "Transparent") {
      item.Transparent = BoolProperty(type);
    } else if (name == "TransparentColor") {
      item.TransparentColor = ColourProperty(r, type);
    } else if (name == "Picture.Data") {
      item.Picture = PictureProperty(r, type);
    } else {
      // An unknown property is passed over, but its value must still be consumed or the next name
      // would be read from the middle of it.
      r.SkipValue(type, 0);
    }
  }
  return item;
}

// One component with its properties and children; the items of its `List`
// collection are appended to `items`.
void ReadComponent(Reader& r, std::vector<ImageListFileItem>& items, bool top, int depth) {
  if (depth > kMaxNesting) Invalid();
  // A first byte of 0xF0 or more is a prefix, not the length of the class name. If its bit of
  // value 2 is set, an integer follows, which is read only to get past it: F2 02 05 is such a
  // prefix with the int8 value 5.
  if ((r.Peek() & 0xF0) == 0xF0) {
    const std::uint8_t flags = r.U8() & 0x0F;
    if (flags & 2) r.Integer(r.U8());
  }
  r.ShortString();  // class name
  r.ShortString();  // instance name
  for (std::string name = r.ShortString(); !name.empty(); name = r.ShortString()) {
    const std::uint8_t type = r.U8();
    // Only the outermost component's collection is wanted; a `List` in a child, or one of another
    // type, is skipped like any other property.
    if (top && name == "List" && type == vaCollection) {
      while (r.Peek() != vaNull) items.push_back(ReadItem(r));
      r.U8();
    } else {
      r.SkipValue(type, 0);
    }
  }
  // Children are parsed although nothing is kept from them, so a damaged child still makes the
  // file invalid. The depth passed on is what stops endless nesting.
  while (r.Peek() != vaNull) {
    std::vector<ImageListFileItem> ignored;
    ReadComponent(r, ignored, false, depth + 1);
  }
  r.U8();
}

// ----- writing -----

void Put8(std::vector<std::uint8_t>& out, std::uint8_t v) {
  out.push_back(v);
}
// Low byte first whatever the machine's own order: 0x1030 is written as 30 10.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutShort(std::vector<std::uint8_t>& out, std::string_view s) {
  // The length has a single byte, so a longer text would be written with a wrong length and derail
  // the reader.
  if (s.size() > 255) throw GameError("Name too long for an image-list file: " + std::string(s));
  out.push_back(static_cast<std::uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Integers take the smallest type that holds them, as the toolkit writes them.
void PutInt(std::vector<std::uint8_t>& out, std::string_view name, std::int32_t v) {
  PutShort(out, name);
  // For example, -1 is stored as an int8 FF, while 200 is beyond 127 and becomes an int16 C8 00.
  // Integer() restores the sign when reading.
  if (v >= -128 && v <= 127) {
    Put8(out, vaInt8);
    Put8(out, static_cast<std::uint8_t>(v));
  } else if (v >= -32768 && v <= 32767) {
    Put8(out, vaInt16);
    Put16(out, static_cast<std::uint16_t>(v));
  } else {
    Put8(out, vaInt32);
    Put32(out, static_cast<std::uint32_t>(v));
  }
}

void PutBool(std::vector<std::uint8_t>& out, std::string_view name, bool v) {
  PutShort(out, name);
  Put8(out, v ? vaTrue : vaFalse);
}

void PutText(std::vector<std::uint8_t>& out, std::string_view name, std::string_view v) {
  PutShort(out, name);
  // The short form has a one-byte length, so from 256 characters on the form with a 32-bit length
  // is used. Text() reads both.
  if (v.size() <= 255) {
    Put8(out, vaString);
    PutShort(out, v);
  } else {
    Put8(out, vaLString);
    Put32(out, static_cast<std::uint32_t>(v.size()));
    out.insert(out.end(), v.begin(), v.end());
  }
}

void PutColour(std::vector<std::uint8_t>& out, std::string_view name, std::uint32_t v) {
  for (const auto& c : kColours) {
    // The whole 32-bit value must match. 0xFF00FF is written as clFuchsia, but 0x123456 has no
    // name and goes out as an integer.
    if (c.value == v) {
      PutShort(out, name);
      Put8(out, vaIdent);
      PutShort(out, c.name);
      return;
    }
  }
  PutInt(out, name, static_cast<std::int32_t>(v));
}

void PutPicture(std::vector<std::uint8_t>& out, const Bitmap& picture) {
  // Collected in a buffer of its own because the block's length has to be written before its
  // contents.
  std::vector<std::uint8_t> data;
  if (picture.width > 0 && picture.height > 0) {
    // The reader only asks whether this name is empty; an empty one marks an item without a
    // picture.
    PutShort(data, "TDIB");
    const auto dib = WriteDib(picture);
    data.insert(data.end(), dib.begin(), dib.end());
  } else {
    PutShort(data, "");  // no picture
  }
  PutShort(out, "Picture.Data");
  Put8(out, vaBinary);
  Put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::vector<ImageListFileItem> ReadImageListFile(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  // The resource header; a bare stream without it is accepted too.
  if (r.Peek() == 0xFF) {
    r.U8();
    if (r.U16() != kResourceType) Invalid();
    // Skips the resource name up to and including its closing zero.
    while (r.U8() != 0) {
    }
    r.U16();  // flags
    r.U32();  // data size: the stream below is bounded by the bytes themselves
  }
  const auto signature = r.Take(4);
  if (std::memcmp(signature.data(), "TPF0", 4) != 0) Invalid();
  std::vector<ImageListFileItem> items;
  // Reading ends with the outermost component; bytes after it are not looked at.
  ReadComponent(r, items, true, 0);
  return items;
}

std::vector<std::uint8_t> WriteImageListFile(const std::vector<ImageListFileItem>& items,
                                             std::string_view resourceName) {
  // The stream is built first because the header in front of it states its size.
  std::vector<std::uint8_t> body;
  body.insert(body.end(), {'T', 'P', 'F', '0'});
  PutShort(body, "TPictureCollectionComponent");
  PutShort(body, "");
  PutShort(body, "List");
  Put8(body, vaCollection);
  for (const auto& item : items) {
    // An item begins with the bare List marker, without the optional order value. The property
    // names below must match those in ReadItem exactly, or they would be skipped on reading.
    Put8(body, vaList);
    PutText(body, "Name", item.Name);
    PutInt(body, "PatternHeight", item.PatternHeight);
    PutInt(body, "PatternWidth", item.PatternWidth);
    PutPicture(body, item.Picture);
    PutInt(body, "SkipHeight", item.SkipHeight);
    PutInt(body, "SkipWidth", item.SkipWidth);
    PutBool(body, "SystemMemory", item.SystemMemory);
    PutBool(body, "Transparent", item.Transparent);
    PutColour(body, "TransparentColor", item.TransparentColor);
    PutInt(body, "Left", item.Left);
    PutInt(body, "Top", item.Top);
    // Read back as an empty property name, which ends this item.
    Put8(body, vaNull);
  }
  Put8(body, vaNull);  // end of the collection
  Put8(body, vaNull);  // end of the properties
  Put8(body, vaNull);  // end of the children

  std::vector<std::uint8_t> out;
  Put8(out, 0xFF);
  Put16(out, kResourceType);
  for (char c : resourceName) {
    // A zero inside the name would end it early for the reader, so writing stops there as well.
    if (c == '\0') break;
    out.push_back(static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(c))));
  }
  Put8(out, 0);
  Put16(out, kResourceFlags);
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace kelvaro

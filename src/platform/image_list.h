// Image lists: ordered items addressed from 0, each a picture converted to the
// surface format when it is loaded, with its pattern and colour-key settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/surface.h"

namespace kelvaro {

// A picture in the surface format, with the runs of drawn pixels per row for
// its colour key, so a keyed copy is a few block copies per row. That is all a
// picture keeps: no copy of the bitmap it came from and no mask beside it.
// Copies share the pixels (an item copied into another list, or the same file
// loaded into several items, costs its pixels once).
class SurfacePicture {
 public:
  struct Run {
    std::uint16_t x;
    std::uint16_t length;
  };

  // The key is compared on the bitmap's own 24-bit colours, so a colour that
  // merely rounds to the key's 16-bit value is still drawn.
  void Load(const Bitmap& bitmap, bool transparent, TColor key);
  // The same from a .bmp file. A file already loaded with the same key, and
  // unchanged since, is shared instead of read again.
  void LoadFile(const std::filesystem::path& file, bool transparent, TColor key);
  void Clear() { data_.reset(); }
  bool Empty() const { return !data_; }
  int Width() const { return data_ ? data_->width : 0; }
  int Height() const { return data_ ? data_->height : 0; }
  const Pixel* Row(int y) const {
    return data_->pixels.data() + static_cast<std::size_t>(y) * data_->width;
  }
  const Run* RunsBegin(int y) const { return data_->runs.data() + data_->rowRuns[y]; }
  const Run* RunsEnd(int y) const { return data_->runs.data() + data_->rowRuns[y + 1]; }

  // Re-keys the picture when the item's key settings changed after loading.
  // The bitmap's colours are gone by then: the new key is compared on the
  // 16-bit pixels.
  void Rekey(bool transparent, TColor key);
  bool KeyedFor(bool transparent, TColor key) const {
    return !data_ || (transparent == data_->transparent && (!transparent || key == data_->key));
  }
  // Bytes of pixels and runs (shared ones count in full).
  std::size_t Bytes() const;
  // A number of its own for every picture made (loaded or re-keyed), never
  // given twice in a run of the program; 0 when empty. Copies sharing the
  // pixels share it, so an equal serial means equal pixels and runs.
  std::uint64_t Serial() const { return data_ ? data_->serial : 0; }

 private:
  struct Data {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowRuns;
    bool transparent = false;
    TColor key = 0;
    std::uint64_t serial = NextSerial();
  };
  static std::uint64_t NextSerial();
  template <typename Hidden>
  static void FindRuns(Data& d, Hidden&& hidden);

  std::shared_ptr<const Data> data_;
};

struct ImageItem {
  std::string Name;
  SurfacePicture Picture;
  int PatternWidth = 0;
  int PatternHeight = 0;
  int SkipWidth = 0;
  int SkipHeight = 0;
  bool Transparent = true;
  TColor TransparentColor = clFuchsia;
  bool SystemMemory = false;
  int Left = 0;
  int Top = 0;

  int Width() const { return PatternWidth > 0 ? PatternWidth : Picture.Width(); }
  int Height() const { return PatternHeight > 0 ? PatternHeight : Picture.Height(); }
  // Whole cells only: columns times rows.
  int PatternCount() const;
  // Source rectangle of pattern `index` (taken modulo the count); empty when
  // the item has no whole pattern.
  Rect PatternRect(int index) const;
  // The picture keyed for the current Transparent / TransparentColor.
  const SurfacePicture& Prepared() const;
};

// The item's Picture becomes the bitmap, converted for drawing at once.
void LoadPicture(ImageItem& item, const Bitmap& bitmap);
// The same from a .bmp file. Throws GameError("Cannot open file <path>") when
// the file cannot be read, "Invalid stream format: <path>" when it is not a
// bitmap.
void LoadPicture(ImageItem& item, const std::filesystem::path& file);

// The readers' error for bytes that are no picture or image list; the file
// loaders add ": <path>".
inline constexpr const char* kInvalidStreamFormat = "Invalid stream format";

class ImageList {
 public:
  std::vector<ImageItem> Items;

  int Count() const { return static_cast<int>(Items.size()); }
  ImageItem& operator[](int i) { return Items[static_cast<std::size_t>(i)]; }
  const ImageItem& operator[](int i) const { return Items[static_cast<std::size_t>(i)]; }
  bool Has(int i) const { return i >= 0 && i < Count(); }
  ImageItem& Add() { return Items.emplace_back(); }
  // Index of the item named `name` (ASCII case ignored), or -1.
  int Find(std::string_view name) const;

  // Replaces the items by those of an image-list file, pictures converted at
  // once. Throws GameError("Cannot open file <path>") or
  // "Invalid stream format: <path>"; on an error the list keeps its old items.
  void LoadFromFile(const std::filesystem::path& file);
  void LoadFromBytes(std::span<const std::uint8_t> bytes);
};

// Whole file into memory with one read of its size; throws
// GameError("Cannot open file <path>").
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& file);

}  // namespace kelvaro

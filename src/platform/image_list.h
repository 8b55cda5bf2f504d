// Image lists: ordered items addressed from 0, each a picture converted to the
// surface format when it is loaded, with its pattern and colour-key settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/surface.h"

namespace kelvaro {

// A picture in the surface format, with the runs of drawn pixels per row for
// its colour key, so a keyed copy is a few block copies per row.
class SurfacePicture {
 public:
  struct Run {
    std::uint16_t x;
    std::uint16_t length;
  };

  void Load(const Bitmap& bitmap, bool transparent, TColor key);
  void Clear() { *this = SurfacePicture(); }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  // 1 where the pixel is drawn, 0 where the key colour hides it.
  const std::uint8_t* Mask(int y) const {
    return mask_.data() + static_cast<std::size_t>(y) * width_;
  }
  const Run* RunsBegin(int y) const { return runs_.data() + rowRuns_[y]; }
  const Run* RunsEnd(int y) const { return runs_.data() + rowRuns_[y + 1]; }

  // Re-keys the picture when the item's key settings changed after loading.
  void Rekey(bool transparent, TColor key);
  bool KeyedFor(bool transparent, TColor key) const {
    return transparent == transparent_ && (!transparent || key == key_);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
  std::vector<std::uint32_t> source_;  // the bitmap's pixels, for re-keying
  std::vector<std::uint8_t> mask_;
  std::vector<Run> runs_;
  std::vector<std::uint32_t> rowRuns_;
  bool transparent_ = false;
  TColor key_ = 0;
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

// Whole file into memory; throws GameError("Cannot open file <path>").
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& file);

}  // namespace kelvaro

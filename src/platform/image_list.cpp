#include "platform/image_list.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/errors.h"
#include "platform/image_list_file.h"

namespace kelvaro {

void SurfacePicture::Load(const Bitmap& bitmap, bool transparent, TColor key) {
  Clear();
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.pixels.size() !=
          static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) ||
      bitmap.width > 0xFFFF) {
    return;  // nothing to draw
  }
  width_ = bitmap.width;
  height_ = bitmap.height;
  source_ = bitmap.pixels;
  pixels_.resize(source_.size());
  std::transform(source_.begin(), source_.end(), pixels_.begin(),
                 [](std::uint32_t rgb) { return PixelFromRgb(rgb); });
  Rekey(transparent, key);
}

void SurfacePicture::Rekey(bool transparent, TColor key) {
  transparent_ = transparent;
  key_ = key;
  // The key is compared on the bitmap's own 24-bit colours, so a colour that
  // merely rounds to the key's 16-bit value is still drawn.
  const std::uint32_t keyRgb = RgbFromColor(key) & 0xFFFFFF;
  mask_.assign(source_.size(), 1);
  if (transparent) {
    for (std::size_t i = 0; i < source_.size(); ++i) {
      if ((source_[i] & 0xFFFFFF) == keyRgb) mask_[i] = 0;
    }
  }
  runs_.clear();
  rowRuns_.assign(static_cast<std::size_t>(height_) + 1, 0);
  for (int y = 0; y < height_; ++y) {
    rowRuns_[y] = static_cast<std::uint32_t>(runs_.size());
    const std::uint8_t* m = Mask(y);
    int x = 0;
    while (x < width_) {
      while (x < width_ && !m[x]) ++x;
      const int start = x;
      while (x < width_ && m[x]) ++x;
      if (x > start) {
        runs_.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start)});
      }
    }
  }
  rowRuns_[height_] = static_cast<std::uint32_t>(runs_.size());
}

int ImageItem::PatternCount() const {
  const int w = Width(), h = Height();
  if (Picture.Empty() || w <= 0 || h <= 0 || w + SkipWidth <= 0 || h + SkipHeight <= 0) return 0;
  const int columns = (Picture.Width() + SkipWidth) / (w + SkipWidth);
  const int rows = (Picture.Height() + SkipHeight) / (h + SkipHeight);
  return columns * rows;
}

Rect ImageItem::PatternRect(int index) const {
  const int count = PatternCount();
  if (count <= 0) return {};
  index %= count;
  if (index < 0) index += count;
  const int w = Width(), h = Height();
  const int columns = (Picture.Width() + SkipWidth) / (w + SkipWidth);
  const int x = (index % columns) * (w + SkipWidth);
  const int y = (index / columns) * (h + SkipHeight);
  return {x, y, x + w, y + h};
}

const SurfacePicture& ImageItem::Prepared() const {
  if (!Picture.KeyedFor(Transparent, TransparentColor)) {
    // Key settings changed after the picture was loaded: re-key once.
    const_cast<SurfacePicture&>(Picture).Rekey(Transparent, TransparentColor);
  }
  return Picture;
}

void LoadPicture(ImageItem& item, const Bitmap& bitmap) {
  item.Picture.Load(bitmap, item.Transparent, item.TransparentColor);
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in || std::filesystem::is_directory(file)) {
    throw GameError("Cannot open file " + file.string());
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) throw GameError("Cannot open file " + file.string());
  return bytes;
}

namespace {

// The reader's "Invalid stream format" names the file, so that a skin's maker
// can find the broken picture.
template <typename F>
void NamingTheFile(const std::filesystem::path& file, F&& read) {
  try {
    read();
  } catch (const GameError& e) {
    if (std::string_view(e.what()) == kInvalidStreamFormat) {
      throw GameError(std::string(kInvalidStreamFormat) + ": " + file.string());
    }
    throw;
  }
}

}  // namespace

void LoadPicture(ImageItem& item, const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file);
  NamingTheFile(file, [&] { LoadPicture(item, ReadBmp(bytes)); });
}

int ImageList::Find(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& n = Items[static_cast<std::size_t>(i)].Name;
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
          return lower(a) == lower(b);
        })) {
      return i;
    }
  }
  return -1;
}

void ImageList::LoadFromFile(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file);
  NamingTheFile(file, [&] { LoadFromBytes(bytes); });
}

void ImageList::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  std::vector<ImageListFileItem> read = ReadImageListFile(bytes);
  std::vector<ImageItem> items;
  items.reserve(read.size());
  for (ImageListFileItem& r : read) {
    ImageItem& item = items.emplace_back();
    item.Name = std::move(r.Name);
    item.PatternWidth = std::max(r.PatternWidth, 0);
    item.PatternHeight = std::max(r.PatternHeight, 0);
    item.SkipWidth = std::max(r.SkipWidth, 0);
    item.SkipHeight = std::max(r.SkipHeight, 0);
    item.Left = r.Left;
    item.Top = r.Top;
    item.SystemMemory = r.SystemMemory;
    item.Transparent = r.Transparent;
    item.TransparentColor = r.TransparentColor;
    LoadPicture(item, r.Picture);
  }
  Items = std::move(items);
}

}  // namespace kelvaro

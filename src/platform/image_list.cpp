/*
 * Turns bitmaps and image-list bytes into pictures ready for drawing, and works out where an
 * item's cells lie in them. A load converts the pixels first and then records the runs that the
 * colour key leaves to be drawn. The result is not edited once a picture holds it: a re-key builds
 * a new block, so items sharing the old one are undisturbed. Picture files also pass through one
 * process-wide table of weak references, which finds a block still in use without keeping it
 * alive.
 */
#include "platform/image_list.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

#include "core/errors.h"
#include "platform/image_list_file.h"

namespace kelvaro {

namespace {

// The reader's "Invalid stream format" names the file, so that a skin's maker
// can find the broken picture.
template <typename F>
void NamingTheFile(const std::filesystem::path& file, F&& read) {
  try {
    read();
  } catch (const GameError& e) {
    // Only an exact match gets the path added; any other GameError passes on unchanged.
    if (std::string_view(e.what()) == kInvalidStreamFormat) {
      throw GameError(std::string(kInvalidStreamFormat) + ": " + file.string());
    }
    throw;
  }
}

}  // namespace

// `hidden` takes an index into the whole picture, not a column. Row y owns the runs from
// rowRuns[y] up to rowRuns[y + 1], so a fully hidden row has two equal offsets. With K for the
// key, a first row K K A A K B gives the runs {2, 2} and {5, 1}, and rowRuns starts 0, 2.
template <typename Hidden>
void SurfacePicture::FindRuns(Data& d, Hidden&& hidden) {
  d.runs.clear();
  d.rowRuns.assign(static_cast<std::size_t>(d.height) + 1, 0);
  for (int y = 0; y < d.height; ++y) {
    d.rowRuns[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(d.runs.size());
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width);
    int x = 0;
    while (x < d.width) {
      while (x < d.width && hidden(row + static_cast<std::size_t>(x))) ++x;
      const int start = x;
      while (x < d.width && !hidden(row + static_cast<std::size_t>(x))) ++x;
      if (x > start) {
        // Both casts fit because Load refuses pictures wider than 0xFFFF.
        d.runs.push_back(
            {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start)});
      }
    }
  }
  // The extra entry closes the last row, which has no next row to mark its end.
  d.rowRuns[static_cast<std::size_t>(d.height)] = static_cast<std::uint32_t>(d.runs.size());
  d.runs.shrink_to_fit();
}

// Counting starts at 1 because 0 stands for an empty picture. Relaxed order is enough, as only the
// uniqueness of the number matters.
std::uint64_t SurfacePicture::NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void SurfacePicture::Load(const Bitmap& bitmap, bool transparent, TColor key) {
  Clear();
  // The picture was cleared first, so a refused bitmap leaves it empty. The size check matters
  // because FindRuns indexes the pixels by width and height alone.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.pixels.size() !=
          static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) ||
      bitmap.width > 0xFFFF) {
    return;  // nothing to draw
  }
  auto d = std::make_shared<Data>();
  d->width = bitmap.width;
  d->height = bitmap.height;
  d->transparent = transparent;
  d->key = key;
  d->pixels.resize(bitmap.pixels.size());
  std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), d->pixels.begin(),
                 [](std::uint32_t rgb) { return PixelFromRgb(rgb); });
  const std::uint32_t keyRgb = RgbFromColor(key) & 0xFFFFFF;
  const std::uint32_t* source = bitmap.pixels.data();
  FindRuns(*d, [&](std::size_t i) { return transparent && (source[i] & 0xFFFFFF) == keyRgb; });
  data_ = std::move(d);
}

void SurfacePicture::Rekey(bool transparent, TColor key) {
  if (!data_) return;
  auto d = std::make_shared<Data>(*data_);
  // Copying the block copied its serial too; the runs are about to differ, so it needs a new one.
  d->serial = NextSerial();
  d->transparent = transparent;
  d->key = key;
  const Pixel keyPixel = PixelFromColor(key);
  const Pixel* pixels = d->pixels.data();
  FindRuns(*d, [&](std::size_t i) { return transparent && pixels[i] == keyPixel; });
  data_ = std::move(d);
}

void SurfacePicture::LoadFile(const std::filesystem::path& file, bool transparent, TColor key) {
  // Pictures held by some item, by file, its size and time, and the key.
  using Id = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type, bool, TColor>;
  static std::mutex mutex;
  static std::map<Id, std::weak_ptr<const Data>> loaded;

  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  const auto time =
      ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
  // An opaque picture ignores its key, so the key is entered as 0 and opaque loads with different
  // keys share one block.
  Id id{ec ? std::string() : std::filesystem::absolute(file).lexically_normal().string(), size,
        time, transparent, transparent ? key : 0};
  // When size or time cannot be had, the table is left alone and the file is simply read.
  if (!ec) {
    const std::lock_guard lock(mutex);
    auto it = loaded.find(id);
    if (it != loaded.end()) {
      if (auto shared = it->second.lock()) {
        data_ = std::move(shared);
        return;
      }
      loaded.erase(it);
    }
  }
  // The lock is not held while reading, so a slow file does not hold up other loads. Two threads
  // may then both read the same file, and the later one's block takes the table entry.
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file);
  NamingTheFile(file, [&] { Load(ReadBmp(bytes), transparent, key); });
  if (ec || !data_) return;
  const std::lock_guard lock(mutex);
  // Forget the pictures nobody holds any more (the last skin's).
  std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
  loaded[id] = data_;
}

std::size_t SurfacePicture::Bytes() const {
  if (!data_) return 0;
  return data_->pixels.size() * sizeof(Pixel) + data_->runs.size() * sizeof(Run) +
         data_->rowRuns.size() * sizeof(std::uint32_t);
}

int ImageItem::PatternCount() const {
  const int w = Width(), h = Height();
  if (Picture.Empty() || w <= 0 || h <= 0 || w + SkipWidth <= 0 || h + SkipHeight <= 0) return 0;
  // The last cell needs no gap after it, so one gap is added to the picture's width. Cells of 24
  // with gaps of 2 fit four times in 102: (102 + 2) / 26 = 4, where 102 / 26 would give 3.
  const int columns = (Picture.Width() + SkipWidth) / (w + SkipWidth);
  const int rows = (Picture.Height() + SkipHeight) / (h + SkipHeight);
  return columns * rows;
}

Rect ImageItem::PatternRect(int index) const {
  const int count = PatternCount();
  if (count <= 0) return {};
  index %= count;
  // The remainder of a negative index is negative or zero in C++. With 8 patterns, -1 becomes 7,
  // and 9 becomes 1.
  if (index < 0) index += count;
  const int w = Width(), h = Height();
  const int columns = (Picture.Width() + SkipWidth) / (w + SkipWidth);
  const int x = (index % columns) * (w + SkipWidth);
  const int y = (index / columns) * (h + SkipHeight);
  return {x, y, x + w, y + h};
}

// May replace the picture's block although the method is const, so row and run pointers taken
// earlier must not be used after this call.
const SurfacePicture& ImageItem::Prepared() const {
  if (!Picture.KeyedFor(Transparent, TransparentColor)) {
    // Key settings changed after the picture was loaded: re-key once.
    const_cast<SurfacePicture&>(Picture).Rekey(Transparent, TransparentColor);
  }
  return Picture;
}

// Set the item's key settings before loading. If they change later, Prepared has to compare on the
// coarser 16-bit pixels.
void LoadPicture(ImageItem& item, const Bitmap& bitmap) {
  item.Picture.Load(bitmap, item.Transparent, item.TransparentColor);
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // On some systems a directory opens like a file, so it is ruled out by itself.
  if (!in || std::filesystem::is_directory(file)) {
    throw GameError("Cannot open file " + file.string());
  }
  const std::streamoff size = in.tellg();
  if (size < 0) throw GameError("Cannot open file " + file.string());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    throw GameError("Cannot open file " + file.string());
  }
  return bytes;
}

void LoadPicture(ImageItem& item, const std::filesystem::path& file) {
  item.Picture.LoadFile(file, item.Transparent, item.TransparentColor);
}

int ImageList::Find(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& n = Items[static_cast<std::size_t>(i)].Name;
    // The sizes are compared first, which keeps std::equal from reading past the end of `name`. Of
    // several equal names the first is found.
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
    // Negative sizes become 0, which Width() and Height() take to mean the whole picture.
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
  // Replaced only after every picture is converted, so an exception above leaves the old items in
  // place.
  Items = std::move(items);
}

}  // namespace kelvaro

// Pictures built in memory for the drawing tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "platform/bitmap.h"
#include "platform/image_list.h"
#include "platform/surface.h"

namespace kelvaro::test {

inline constexpr std::uint32_t kKeyRgb = 0xFF00FF;  // fuchsia as a bitmap pixel

inline Bitmap Solid(int w, int h, std::uint32_t rgb) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(static_cast<std::size_t>(w) * h, rgb);
  return b;
}

inline void Put(Bitmap& b, int x, int y, std::uint32_t rgb) {
  b.pixels[static_cast<std::size_t>(y) * b.width + x] = rgb;
}

// A list with one item holding `b`.
inline ImageList ListOf(const Bitmap& b, bool transparent = true) {
  ImageList list;
  ImageItem& item = list.Add();
  item.Transparent = transparent;
  LoadPicture(item, b);
  return list;
}

// A surface whose every pixel differs from its neighbours', so a pixel left
// alone or written is told apart.
inline Surface Striped(int w, int h, int seed) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.Set(x, y, static_cast<Pixel>(seed + 7 * x + 131 * y));
  }
  return s;
}

inline std::filesystem::path GameDir() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return dir ? dir : ".";
}

}  // namespace kelvaro::test

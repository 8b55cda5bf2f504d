#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "core/errors.h"
#include "core/paths.h"

namespace kelvaro {
namespace {

// Rendered texts kept at most; the board shows well under a hundred.
constexpr std::size_t kCacheLimit = 1024;
// Font sizes are points on a 96 dpi screen, as the screens were laid out.
constexpr unsigned kDpi = 96;

SDL_Color ToSdl(TColor c) {
  return {static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
          static_cast<Uint8>((c >> 16) & 0xFF), 255};
}

}  // namespace

struct TtfText::FontHandle {
  TTF_Font* font = nullptr;
  ~FontHandle() {
    if (font) TTF_CloseFont(font);
  }
};

std::filesystem::path GameFontPath(const std::filesystem::path& appFolder) {
  return ResolvePath(appFolder, "Fonts\\DejaVuSans.ttf");
}

TtfText::TtfText(const std::filesystem::path& fontFile) : file_(fontFile) {
  if (TTF_Init() != 0) throw GameError(TTF_GetError());
  Font(8);  // fails here, at start, when the file is missing
}

TtfText::~TtfText() {
  fonts_.clear();
  TTF_Quit();
}

TtfText::FontHandle& TtfText::Font(int sizePt) {
  sizePt = std::clamp(sizePt, 1, 200);
  auto it = fonts_.find(sizePt);
  if (it != fonts_.end()) return *it->second;
  auto handle = std::make_unique<FontHandle>();
  handle->font = TTF_OpenFontDPI(file_.string().c_str(), sizePt, kDpi, kDpi);
  if (!handle->font) throw GameError("Cannot open file " + file_.string());
  return *fonts_.emplace(sizePt, std::move(handle)).first->second;
}

const TextImage& TtfText::Render(std::string_view text, int sizePt, TColor font, TColor brush) {
  font &= 0xFFFFFF;
  brush &= 0xFFFFFF;
  const auto it = cache_.find(std::tuple(text, sizePt, font, brush));
  if (it != cache_.end()) return it->second;
  if (cache_.size() >= kCacheLimit) cache_.clear();
  Key key{std::string(text), sizePt, font, brush};

  TextImage img;
  SDL_Surface* shaded =
      TTF_RenderUTF8_Shaded(Font(sizePt).font, std::get<0>(key).c_str(), ToSdl(font), ToSdl(brush));
  if (!shaded) return empty_;
  img.width = shaded->w;
  img.height = shaded->h;
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  // Shaded text is 8-bit with a palette running from brush to font colour.
  Pixel palette[256] = {};
  const SDL_Palette* pal = shaded->format->palette;
  for (int i = 0; pal && i < pal->ncolors && i < 256; ++i) {
    palette[i] = Rgb565(pal->colors[i].r, pal->colors[i].g, pal->colors[i].b);
  }
  for (int y = 0; y < img.height; ++y) {
    const auto* row = static_cast<const Uint8*>(shaded->pixels) + y * shaded->pitch;
    for (int x = 0; x < img.width; ++x) {
      img.pixels[static_cast<std::size_t>(y) * img.width + x] = palette[row[x]];
    }
  }
  SDL_FreeSurface(shaded);
  return cache_.emplace(std::move(key), std::move(img)).first->second;
}

int TtfText::TextWidth(std::string_view text, int sizePt) {
  if (text.empty()) return 0;
  auto& widths = widths_[sizePt];
  if (const auto it = widths.find(text); it != widths.end()) return it->second;
  if (widths.size() >= kCacheLimit) widths.clear();
  int w = 0, h = 0;
  if (TTF_SizeUTF8(Font(sizePt).font, std::string(text).c_str(), &w, &h) != 0) w = 0;
  widths.emplace(std::string(text), w);
  return w;
}

int TtfText::LineHeight(int sizePt) {
  return TTF_FontHeight(Font(sizePt).font);
}

}  // namespace kelvaro

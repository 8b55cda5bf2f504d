/*
 * Turns UTF-8 text into pixels, coverage or widths with SDL_ttf. A text is first split into runs,
 * each drawn in one font, the game's or a system one; Render, Sharp and TextWidth all work run by
 * run from that same split, so they agree on which font draws what. Images, coverage and widths
 * are kept in maps that are emptied whole when full, and Sharp's also when the dpi changes. An
 * image or coverage handed out therefore lasts only until a later call of the same method empties
 * its map.
 */
#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "core/errors.h"
#include "files/paths.h"
#include "platform/system_fonts.h"

namespace kelvaro {
namespace {

// Rendered texts kept at most; the board shows well under a hundred.
constexpr std::size_t kCacheLimit = 1024;
// Font sizes are points on a 96 dpi screen, as the screens were laid out.
constexpr unsigned kDpi = 96;

// System fonts a text may draw from at most (a line in many scripts).
constexpr std::size_t kSystemFontLimit = 16;

SDL_Color ToSdl(TColor c) {
  return {static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
          static_cast<Uint8>((c >> 16) & 0xFF), 255};
}

// The character at the start of `s` and its length in bytes; a byte that
// starts no whole character is one character of its own, U+FFFD.
std::pair<char32_t, std::size_t> Decode(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return {c, 1};
  // The lead byte tells the length: from 0xC0 two bytes, from 0xE0 three, from 0xF0 four. A stray
  // continuation byte (0x80 to 0xBF) gives 0 and so U+FFFD.
  const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (n == 0 || s.size() < n) return {0xFFFD, 1};
  // Keeps the lead byte's own bits, then six from each byte after it: E3 81 82 goes 0x3, 0xC1,
  // 0x3042.
  char32_t cp = c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh as a
    // possible start.
    if ((b(i) & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  return {cp, n};
}

// A shaded text (8-bit, a palette from brush to font colour) copied into
// `img` at (x, y).
void CopyShaded(const SDL_Surface* shaded, TextImage& img, int x, int y) {
  Pixel palette[256] = {};
  const SDL_Palette* pal = shaded->format->palette;
  for (int i = 0; pal && i < pal->ncolors && i < 256; ++i) {
    palette[i] = Rgb565(pal->colors[i].r, pal->colors[i].g, pal->colors[i].b);
  }
  for (int sy = 0; sy < shaded->h; ++sy) {
    const int ty = y + sy;
    if (ty < 0 || ty >= img.height) continue;
    const auto* row = static_cast<const Uint8*>(shaded->pixels) + sy * shaded->pitch;
    for (int sx = 0; sx < shaded->w; ++sx) {
      const int tx = x + sx;
      if (tx < 0 || tx >= img.width) continue;
      img.pixels[static_cast<std::size_t>(ty) * img.width + tx] = palette[row[sx]];
    }
  }
}

}  // namespace

// Owns one open font. A null font is kept too: it records that a system font's file could not be
// opened.
struct TtfText::FontHandle {
  TTF_Font* font = nullptr;
  ~FontHandle() {
    if (font) TTF_CloseFont(font);
  }
};

std::filesystem::path GameFontPath(const std::filesystem::path& appFolder) {
  return ResolvePath(appFolder, "Fonts\\DejaVuSans.ttf");
}

TtfText::TtfText(const std::filesystem::path& fontFile) : file_(fontFile), files_{fontFile} {
  if (TTF_Init() != 0) throw GameError(TTF_GetError());
  Font(8);  // fails here, at start, when the file is missing
}

TtfText::~TtfText() {
  // The fonts must be closed before TTF_Quit shuts the library down; left to the map's own
  // destructor they would be closed after it.
  fonts_.clear();
  TTF_Quit();
}

// Opens each font, size and dpi once. The size is held to 1 to 200 points before the lookup, so 0
// and 1 share an entry. A system font that failed stays in the map with a null font, so it is not
// tried again at every text.
TtfText::FontHandle& TtfText::Font(int sizePt, int font, int dpi) {
  sizePt = std::clamp(sizePt, 1, 200);
  auto it = fonts_.find({font, sizePt, dpi});
  if (it != fonts_.end()) return *it->second;
  auto handle = std::make_unique<FontHandle>();
  const std::filesystem::path& file = files_[static_cast<std::size_t>(font)];
  const auto d = static_cast<unsigned>(dpi);
  handle->font = TTF_OpenFontDPI(file.string().c_str(), sizePt, d, d);
  // A system font that cannot be opened is left out (its characters are
  // boxes); the game's own font must be there.
  if (!handle->font && font == 0) throw GameError("Cannot open file " + file_.string());
  return *fonts_.emplace(std::tuple(font, sizePt, dpi), std::move(handle)).first->second;
}

// The runs are views into `text`, which must outlive them. Fonts are tried at 96 dpi whatever dpi
// the caller draws at, so Sharp breaks a text just where Render does. Two Latin letters followed
// by two Japanese ones that the game font lacks, both found in one system file, give two runs:
// font 0, then that file's index.
std::vector<TtfText::Run> TtfText::Runs(std::string_view text, int sizePt) {
  std::vector<Run> runs;
  TTF_Font* own = Font(sizePt).font;
  std::size_t start = 0, i = 0;
  int current = 0;
  while (i < text.size()) {
    const auto [c, n] = Decode(text.substr(i));
    int font = 0;
    if (c >= 0x80 && !TTF_GlyphIsProvided32(own, c)) {
      const std::filesystem::path file = SystemFontFor(c);
      if (!file.empty()) {
        const auto known = std::find(files_.begin(), files_.end(), file);
        // For a file not seen before this is the index it gets once appended.
        font = static_cast<int>(known - files_.begin());
        if (known == files_.end()) {
          // Entry 0 is the game font, so 16 system files fit; characters that need a further one
          // stay with the game font.
          if (files_.size() > kSystemFontLimit) {
            font = 0;
          } else {
            files_.push_back(file);
          }
        }
        if (font != 0 && !Font(sizePt, font).font) font = 0;
      }
    }
    // The run is cut before the character at `i`. At the start of the text there is nothing to cut
    // yet, and only `current` changes.
    if (font != current && i > start) {
      runs.push_back({text.substr(start, i - start), current});
      start = i;
    }
    current = font;
    i += n;
  }
  if (i > start) runs.push_back({text.substr(start), current});
  return runs;
}

const TextImage& TtfText::Render(std::string_view text, int sizePt, TColor font, TColor brush) {
  font &= 0xFFFFFF;
  brush &= 0xFFFFFF;
  const auto it = cache_.find(std::tuple(text, sizePt, font, brush));
  if (it != cache_.end()) return it->second;
  if (cache_.size() >= kCacheLimit) cache_.clear();
  // The runs below are views into this key's own copy of the text, so the key may be moved into
  // the cache only after the loop.
  Key key{std::string(text), sizePt, font, brush};

  // Each run in its font, side by side on one baseline.
  struct Part {
    SDL_Surface* shaded;
    int ascent;
  };
  std::vector<Part> parts;
  int ascent = 0, below = 0, width = 0;
  for (const Run& run : Runs(std::get<0>(key), sizePt)) {
    TTF_Font* f = Font(sizePt, run.font).font;
    SDL_Surface* shaded =
        TTF_RenderUTF8_Shaded(f, std::string(run.text).c_str(), ToSdl(font), ToSdl(brush));
    if (!shaded) continue;
    parts.push_back({shaded, TTF_FontAscent(f)});
    ascent = std::max(ascent, parts.back().ascent);
    // Ascents of 12 and 15 with heights of 16 and 18 give ascent 15 and below 4: an image 19 high,
    // with the first part 3 rows down.
    below = std::max(below, shaded->h - parts.back().ascent);
    width += shaded->w;
  }
  // An empty text, or one of which nothing could be rendered, is not cached.
  if (parts.empty()) return empty_;
  TextImage img;
  img.width = width;
  img.height = ascent + below;
  // Parts of unequal height leave gaps above or below them, which must show the brush colour.
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, PixelFromColor(brush));
  int x = 0;
  for (const Part& p : parts) {
    CopyShaded(p.shaded, img, x, ascent - p.ascent);
    x += p.shaded->w;
    SDL_FreeSurface(p.shaded);
  }
  return cache_.emplace(std::move(key), std::move(img)).first->second;
}

const TextCoverage* TtfText::Sharp(std::string_view text, int sizePt, int dpi) {
  if (text.empty() || dpi < static_cast<int>(kDpi) || dpi > 16 * static_cast<int>(kDpi))
    return nullptr;
  if (dpi != sharpDpi_) {
    // Another size of window: the texts and fonts of the last one go.
    sharp_.clear();
    // The 96 dpi fonts stay, since Runs, Render and the measuring use them at every window size.
    std::erase_if(fonts_, [&](const auto& f) {
      const int d = std::get<2>(f.first);
      return d != static_cast<int>(kDpi) && d != dpi;
    });
    sharpDpi_ = dpi;
  }
  const auto it = sharp_.find(std::tuple(text, sizePt));
  if (it != sharp_.end()) return &it->second;
  if (sharp_.size() >= kCacheLimit) sharp_.clear();

  // Each run in its font, side by side on one baseline, as Render does.
  struct Part {
    SDL_Surface* blended;
    int ascent;
  };
  std::vector<Part> parts;
  int ascent = 0, below = 0, width = 0;
  const SDL_Color white{255, 255, 255, 255};
  for (const Run& run : Runs(text, sizePt)) {
    FontHandle& handle = Font(sizePt, run.font, dpi);
    if (!handle.font) continue;
    SDL_Surface* blended =
        TTF_RenderUTF8_Blended(handle.font, std::string(run.text).c_str(), white);
    if (!blended) continue;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(blended, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(blended);
    if (!argb) continue;
    parts.push_back({argb, TTF_FontAscent(handle.font)});
    ascent = std::max(ascent, parts.back().ascent);
    below = std::max(below, argb->h - parts.back().ascent);
    width += argb->w;
  }
  TextCoverage c;
  c.width = width;
  c.height = ascent + below;
  c.alpha.assign(static_cast<std::size_t>(std::max(c.width, 0)) * std::max(c.height, 0), 0);
  int x = 0;
  for (const Part& p : parts) {
    const int top = ascent - p.ascent;
    for (int sy = 0; sy < p.blended->h; ++sy) {
      const int ty = top + sy;
      if (ty < 0 || ty >= c.height) continue;
      const auto* row = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(p.blended->pixels) + sy * p.blended->pitch);
      for (int sx = 0; sx < p.blended->w && x + sx < c.width; ++sx) {
        c.alpha[static_cast<std::size_t>(ty) * c.width + x + sx] =
            static_cast<std::uint8_t>(row[sx] >> 24);
      }
    }
    x += p.blended->w;
    SDL_FreeSurface(p.blended);
  }
  // A text with no drawable part is stored as well, as 0 by 0 coverage, so it comes back non-null.
  return &sharp_.emplace(std::tuple(std::string(text), sizePt), std::move(c)).first->second;
}

int TtfText::TextWidth(std::string_view text, int sizePt) {
  if (text.empty()) return 0;
  auto& widths = widths_[sizePt];
  if (const auto it = widths.find(text); it != widths.end()) return it->second;
  // The limit holds for each size on its own, as each has its own map.
  if (widths.size() >= kCacheLimit) widths.clear();
  int total = 0;
  for (const Run& run : Runs(text, sizePt)) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(Font(sizePt, run.font).font, std::string(run.text).c_str(), &w, &h) == 0) {
      total += w;
    }
  }
  widths.emplace(std::string(text), total);
  return total;
}

int TtfText::LineHeight(int sizePt) {
  // Only the game font counts; a run in a taller system font can make Render's image higher than
  // this.
  return TTF_FontHeight(Font(sizePt).font);
}

}  // namespace kelvaro

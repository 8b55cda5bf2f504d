// Text drawing with SDL2_ttf: one font file at the sizes asked for, rendered
// texts kept in a small cache since most texts repeat from frame to frame.
// Characters the font lacks are drawn from a system font that has them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/surface.h"

namespace kelvaro {

// A text rendered on its brush colour, in the surface format.
struct TextImage {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
};

// A text's letters at some size as coverage, 0 (none) to 255 (full), one
// byte a pixel: the colours are laid on where it is drawn.
struct TextCoverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual const TextImage& Render(std::string_view text, int sizePt, TColor font, TColor brush) = 0;
  // The text as Render lays it out at `sizePt`, on a screen of `dpi` dots
  // per inch instead of the 96 the screens were laid out for: what a window
  // scaled up from the surface writes over the scaled picture. Null when it
  // cannot.
  virtual const TextCoverage* Sharp(std::string_view, int /*sizePt*/, int /*dpi*/) {
    return nullptr;
  }
  // Width in pixels of the text at that size.
  virtual int TextWidth(std::string_view text, int sizePt) = 0;
  virtual int LineHeight(int sizePt) = 0;
};

// The font file of the game folder, `Fonts/DejaVuSans.ttf`.
std::filesystem::path GameFontPath(const std::filesystem::path& appFolder);

class TtfText : public TextRenderer {
 public:
  // Throws GameError("Cannot open file <path>") when the font cannot be read.
  explicit TtfText(const std::filesystem::path& fontFile);
  ~TtfText() override;
  TtfText(const TtfText&) = delete;
  TtfText& operator=(const TtfText&) = delete;

  const TextImage& Render(std::string_view text, int sizePt, TColor font, TColor brush) override;
  const TextCoverage* Sharp(std::string_view text, int sizePt, int dpi) override;
  int TextWidth(std::string_view text, int sizePt) override;
  int LineHeight(int sizePt) override;

 private:
  struct FontHandle;
  // A stretch of text in one font: 0 the game's, else the n-th system font.
  struct Run {
    std::string_view text;
    int font = 0;
  };
  FontHandle& Font(int sizePt, int font = 0, int dpi = 96);
  std::vector<Run> Runs(std::string_view text, int sizePt);

  std::filesystem::path file_;
  // The game font's file first, then the system fonts used so far.
  std::vector<std::filesystem::path> files_;
  // By font, size and dots per inch.
  std::map<std::tuple<int, int, int>, std::unique_ptr<FontHandle>> fonts_;
  // Sharp texts at one size of window: kept until the window's size changes.
  int sharpDpi_ = 0;
  std::map<std::tuple<std::string, int>, TextCoverage, std::less<>> sharp_;
  using Key = std::tuple<std::string, int, TColor, TColor>;
  std::map<Key, TextImage, std::less<>> cache_;
  // Measured widths, by size and text.
  std::map<int, std::map<std::string, int, std::less<>>> widths_;
  TextImage empty_;
};

}  // namespace kelvaro

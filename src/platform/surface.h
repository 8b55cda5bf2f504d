// The 800 x 600 back surface of 16-bit RGB565 pixels that every screen draws
// into, with the text state (font size, font colour, brush colour) that lasts
// from call to call and from frame to frame.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvaro {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

using Pixel = std::uint16_t;
// Colours as the game names them: 0x00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;

constexpr Pixel Rgb565(int r, int g, int b) {
  return static_cast<Pixel>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
}
// From a bitmap pixel, 0x00RRGGBB.
constexpr Pixel PixelFromRgb(std::uint32_t rgb) {
  return Rgb565(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}
constexpr Pixel PixelFromColor(TColor c) {
  return Rgb565(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}
// Bitmap pixel (0x00RRGGBB) and colour (0x00BBGGRR) are the same bytes swapped.
constexpr std::uint32_t RgbFromColor(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Right and bottom are outside the rectangle, as in the window toolkit.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const Rect&) const = default;
};

inline Rect Bounds(int x, int y, int w, int h) {
  return {x, y, x + w, y + h};
}

class Surface;
class TextRenderer;

// Where drawing went: for each row, one bit per block of columns (16 pixels
// wide on a surface up to 1024 pixels wide). A block is marked when any
// pixel of it was written.
class DamageMap {
 public:
  // Nothing marked, for a surface of that size.
  void Reset(int width, int height);
  // A rectangle already clipped to the surface.
  void Add(const Rect& clipped);
  // `length` pixels from surface index `at` on (rows run on into the next).
  void AddRun(std::size_t at, std::size_t length);
  // Everything another map of the same size marks.
  void Add(const DamageMap& other);
  int BlockWidth() const { return block_; }
  int Width() const { return width_; }
  const std::vector<std::uint64_t>& Rows() const { return rows_; }
  // Pixels in the marked blocks.
  std::size_t MarkedPixels() const;
  // Each marked stretch of a row: f(y, x0, x1), x1 outside.
  template <typename F>
  void ForEachStretch(F f) const;

 private:
  void AddColumns(int y, int x0, int x1);
  int width_ = 0;
  int block_ = 16;
  std::vector<std::uint64_t> rows_;
};

// A text as it was written on a surface, kept so that a window larger than
// the surface can write it again at its own size, sharp, over the scaled
// picture. `drawn` holds the pixels the text left on `at` (its box clipped
// to the surface); a pixel that still holds its `drawn` pixel still shows
// the text. `under` is what shows there without the text: the brush of a
// boxed text, what lay there before for one written over the picture.
struct TextPrint {
  int x = 0, y = 0;  // the text's top-left corner, unclipped
  int width = 0, height = 0;
  Rect at;
  std::string text;
  int sizePt = 8;
  TColor font = clWhite;
  TColor brush = clBlack;
  bool boxed = true;
  std::vector<Pixel> drawn;
  std::vector<Pixel> under;  // empty for a boxed text: all brush

  Pixel Drawn(int px, int py) const {
    return drawn[static_cast<std::size_t>(py - at.Top) * static_cast<std::size_t>(at.Width()) +
                 static_cast<std::size_t>(px - at.Left)];
  }
  Pixel Under(int px, int py) const;
};

// A text still (at least partly) on a surface: `box` is the part of its
// print no opaque drawing has covered since.
struct TextMark {
  Rect box;
  std::shared_ptr<const TextPrint> print;
};

// Takes the texts off a picture (`width` pixels a row) within `area`, the
// newest first: each pixel that still holds what a text left there gets
// back what lay there before it. What is left of an older text then shows
// as it was written.
void UnwriteTexts(const TextMark* first, const TextMark* last, Pixel* picture, int width,
                  const Rect& area);

// Receives each finished frame (the window; nothing in tests).
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Present(const Surface& surface) = 0;
};

class Surface {
 public:
  explicit Surface(int width = kScreenWidth, int height = kScreenHeight);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels to write anywhere: the surface cannot tell where they went.
  Pixel* Row(int y) {
    WroteUntold();
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  void Set(int x, int y, Pixel p) { Row(y)[x] = p; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  std::vector<Pixel>& Pixels() {
    WroteUntold();
    return pixels_;
  }

  void Fill(Pixel p);
  // Clipped to the surface.
  void FillRect(Rect r, Pixel p);
  Rect Clip(Rect r) const;

  // Drawing operations say where they are about to write (a rectangle
  // clipped to the surface, or a run of pixels), then write only there
  // through DrawRow.
  void Drawing(const Rect& clipped) {
    ++log_.writes;
    if (log_.recording) log_.damage.Add(clipped);
    if (log_.looked) log_.sinceLook.Add(clipped);
  }
  void Drawing(const DamageMap& where) {
    ++log_.writes;
    if (log_.recording) log_.damage.Add(where);
    if (log_.looked) log_.sinceLook.Add(where);
  }
  // The same for drawing that covers every pixel of the place with pixels
  // of its own (opaque copies, fills, a text's box): the texts beneath are
  // gone there.
  void DrawingOpaque(const Rect& clipped) {
    Drawing(clipped);
    if (!marks_.empty()) CoverTextMarks(clipped);
  }
  void DrawingOpaque(const DamageMap& where) {
    Drawing(where);
    if (!marks_.empty()) CoverTextMarks(where);
  }
  Pixel* DrawRow(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

  // Counts every write, told or not (a copy assigned over the pixels too): a
  // frame that finds the count it left knows the pixels are still its own.
  std::uint64_t Writes() const { return log_.writes; }
  // Marks where drawing goes from now on, in a map cleared first.
  void StartDamage();
  // Stops marking; hands over the map (swapped with `map`) and says whether
  // it holds every write since StartDamage (false when a write went through
  // Row, Pixels or Set, or when nothing was being marked).
  bool StopDamage(DamageMap& map);

  // For the one reader that keeps a copy of the pixels (the window): where
  // they were written since it last looked (LookedAt). Null before its first
  // look, and when a write went where the surface cannot tell.
  const DamageMap* WrittenSinceLook() const {
    return log_.looked && !log_.sinceLookUntold ? &log_.sinceLook : nullptr;
  }
  void LookedAt() const;

  // The texts on the surface, oldest first, while KeepTextMarks is set (the
  // game's own surface; drawing elsewhere keeps none).
  bool KeepTextMarks = false;
  const std::vector<TextMark>& TextMarks() const { return marks_; }
  // A text written now; one already kept with the same print goes.
  void AddTextMark(std::shared_ptr<const TextPrint> print);
  void AddTextMark(const TextMark& mark);
  void SetTextMarks(const std::vector<TextMark>& marks) { marks_ = marks; }
  // Every pixel of `clipped` was changed by `pixel` (a tint): the texts
  // wholly inside take the same change, in their colours too.
  void RecolourTextMarks(const Rect& clipped, Pixel (*pixel)(Pixel, const void*),
                         TColor (*colour)(TColor, const void*), const void* how);

  // Text state.
  int FontSize = 8;
  TColor FontColor = clWhite;
  TColor BrushColor = clBlack;
  TextRenderer* Text = nullptr;

  Presenter* Screen = nullptr;
  int FlipCount = 0;

 private:
  // A surface copied starts a log of its own; one assigned over counts it as
  // a write it cannot place.
  struct WriteLog {
    std::uint64_t writes = 0;
    bool recording = false;
    bool untold = false;
    DamageMap damage;
    // Looking changes no pixel, so a const surface can be looked at.
    mutable bool looked = false;
    mutable bool sinceLookUntold = false;
    mutable DamageMap sinceLook;

    WriteLog() = default;
    WriteLog(const WriteLog&) {}
    WriteLog& operator=(const WriteLog&) {
      ++writes;
      untold = sinceLookUntold = true;
      return *this;
    }
  };
  void WroteUntold() {
    ++log_.writes;
    log_.untold = log_.sinceLookUntold = true;
  }

  void CoverTextMarks(const Rect& clipped);
  void CoverTextMarks(const DamageMap& where);

  int width_;
  int height_;
  std::vector<Pixel> pixels_;
  WriteLog log_;
  std::vector<TextMark> marks_;
};

template <typename F>
void DamageMap::ForEachStretch(F f) const {
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    std::uint64_t m = rows_[y];
    while (m != 0) {
      const int first = std::countr_zero(m);
      const int last = first + std::countr_one(m >> first);  // outside
      const int x1 = last * block_ < width_ ? last * block_ : width_;
      f(static_cast<int>(y), first * block_, x1);
      m = last >= 64 ? 0 : m & (~std::uint64_t{0} << last);
    }
  }
}

}  // namespace kelvaro

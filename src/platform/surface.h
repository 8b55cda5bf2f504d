// The 800 x 600 back surface of 16-bit RGB565 pixels that every screen draws
// into, with the text state (font size, font colour, brush colour) that lasts
// from call to call and from frame to frame.
#pragma once

#include <cstdint>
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
  Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  void Set(int x, int y, Pixel p) { Row(y)[x] = p; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  std::vector<Pixel>& Pixels() { return pixels_; }

  void Fill(Pixel p);
  // Clipped to the surface.
  void FillRect(Rect r, Pixel p);
  Rect Clip(Rect r) const;

  // Text state.
  int FontSize = 8;
  TColor FontColor = clWhite;
  TColor BrushColor = clBlack;
  TextRenderer* Text = nullptr;

  Presenter* Screen = nullptr;
  int FlipCount = 0;

 private:
  int width_;
  int height_;
  std::vector<Pixel> pixels_;
};

}  // namespace kelvaro

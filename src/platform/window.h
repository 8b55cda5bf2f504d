// The game's one window: full screen by default (the 800 x 600 picture scaled
// up with its aspect kept, black bars), or an ordinary window (--window, or
// Alt+Enter at any time) no smaller than the picture.
// Presenting sends only the parts of the back surface that changed. In a
// window larger than the surface the picture is scaled with an area filter
// (each window pixel the mean of the surface pixels it covers: edges stay
// crisp, no pixel grows wider than its neighbours), and the texts are
// written again over it at the window's own size, so they stay sharp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cursor.h"
#include "platform/scaled_picture.h"
#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Rect;

namespace kelvaro {

class X11Frame;
class TextRenderer;

// Where a picture of picW x picH lands in an output of outW x outH: as large as
// fits with its aspect kept, centred.
Rect FitPicture(int outW, int outH, int picW = kScreenWidth, int picH = kScreenHeight);
// A point of a window of winW x winH in the coordinates of the picture shown
// in it (outside 0..799 / 0..599 when it lies on a bar).
void MapToPicture(int winX, int winY, int winW, int winH, int& x, int& y);

class Window : public Presenter {
 public:
  // How frames reach the screen: on X through memory shared with the server
  // (shown without waiting for it), elsewhere, or with WindowSurface, through
  // SDL's window surface.
  enum class Path { Best, WindowSurface };
  // Opens the window captioned "Kelvaro", full screen or as an ordinary
  // window. Throws GameError when the display cannot be opened.
  explicit Window(bool fullScreen = true, Path path = Path::Best);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the frame: only the parts that changed since the last one are
  // drawn, and an unchanged frame is not shown again at all.
  void Present(const Surface& surface) override;
  // Shows the last frame again (after the window was uncovered or resized).
  void Repaint();

  // Writes the texts again at the window's size (null: the picture alone).
  TextRenderer* Text = nullptr;

  void ToggleFullScreen();
  bool FullScreen() const;
  void SetCursor(CursorKind kind);
  std::uint32_t Id() const;
  // What shows the frames: "shared memory" or "window surface".
  const char* PathName() const;
  // A mouse position of this window's events in surface coordinates.
  void MapMouse(int winX, int winY, int& x, int& y) const;

 private:
  void Open(bool fullScreen);
  // The parts of `surface` that differ from the frame shown, copied into it.
  void TakeChanges(const Surface& surface);
  // Copies changed parts (or all) into the window and shows them.
  void Show(bool all);
  // The picture without its texts where they still show, in the changed
  // parts (for the texts to be written again over it).
  void CleanChanges(bool all);

  SDL_Window* window_ = nullptr;
  SDL_Surface* shownSurface_ = nullptr;  // over shown_, for blits
  std::vector<::SDL_Rect> changed_;
  SDL_Cursor* cursors_[3] = {};
  // On X, the picture's memory (null: SDL's window surface).
  std::unique_ptr<X11Frame> frame_;
  bool shownOwn_ = true;  // the last frame went through frame_
  PictureScaler scaler_;
  std::vector<Pixel> shown_;
  // shown_ without the texts that still show on it (only while they are
  // written again at the window's size).
  std::vector<Pixel> clean_;
  bool cleanWhole_ = false;
  std::vector<TextMark> marks_;
  // The surface shown_ was last taken from: while the next frame comes from
  // it again, it can say where it was written since.
  const Surface* lastTaken_ = nullptr;
  bool haveFrame_ = false;
  bool ready_ = false;  // opened, with a way to show frames
};

// The borderless start-up picture, 394 x 297 and centred, showing the top-left
// part of a 400 x 300 picture.
class SplashWindow {
 public:
  explicit SplashWindow(const Surface& picture);
  ~SplashWindow();
  SplashWindow(const SplashWindow&) = delete;
  SplashWindow& operator=(const SplashWindow&) = delete;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

inline constexpr int kSplashWidth = 394;
inline constexpr int kSplashHeight = 297;

}  // namespace kelvaro

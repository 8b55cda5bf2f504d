// The game's one window: full screen by default (the 800 x 600 picture scaled
// up with its aspect kept, black bars), or an ordinary window (--window, or
// Alt+Enter at any time).
// Presenting sends only the parts of the back surface that changed: to a
// texture, or (without acceleration) into the window's picture.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cursor.h"
#include "platform/scaled_picture.h"
#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Rect;

namespace kelvaro {

class X11Frame;

// Where a picture of picW x picH lands in an output of outW x outH: as large as
// fits with its aspect kept, centred.
Rect FitPicture(int outW, int outH, int picW = kScreenWidth, int picH = kScreenHeight);
// A point of a window of winW x winH in the coordinates of the picture shown
// in it (outside 0..799 / 0..599 when it lies on a bar).
void MapToPicture(int winX, int winY, int winW, int winH, int& x, int& y);

class Window : public Presenter {
 public:
  // Opens the window captioned "Kelvaro", full screen or as an ordinary
  // window. With `accelerated` the picture goes through an accelerated
  // renderer that scales it; without, changed parts are copied straight into
  // the window's own surface. Throws GameError when the display cannot be
  // opened.
  explicit Window(bool fullScreen = true, bool accelerated = true);
  // Opens the window only: how frames reach it is chosen later with
  // ChooseDrawing (the answer about GL may still be on its way). Frames
  // handed in before are kept and shown then.
  struct DrawingLater {};
  Window(bool fullScreen, DrawingLater);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows the frame: only the parts that changed since the last one are
  // uploaded, and an unchanged frame is not shown again at all.
  void Present(const Surface& surface) override;
  // With `accelerated` the picture goes through an accelerated renderer,
  // without it straight into the window's own surface; the frame kept so far
  // is shown at once. Only the first call counts.
  void ChooseDrawing(bool accelerated);
  // Shows the last frame again (after the window was uncovered or resized).
  void Repaint();

  void ToggleFullScreen();
  bool FullScreen() const;
  void SetCursor(CursorKind kind);
  std::uint32_t Id() const;
  // What shows the frames: "software" (the window's surface) or a renderer's.
  const char* RendererName() const;
  // A mouse position of this window's events in surface coordinates.
  void MapMouse(int winX, int winY, int& x, int& y) const;

 private:
  void Open(bool fullScreen);
  void Draw();
  // The parts of `surface` that differ from the frame shown, copied into it.
  void TakeChanges(const Surface& surface);
  // Software: copies changed parts (or all) into the window and shows them.
  void ShowSoftware(bool all);

  SDL_Window* window_ = nullptr;
  SDL_Surface* shownSurface_ = nullptr;  // over shown_, for blits
  std::vector<::SDL_Rect> changed_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursors_[3] = {};
  // On X, the software path's picture (null: SDL's window surface).
  std::unique_ptr<X11Frame> frame_;
  bool shownOwn_ = true;  // the last frame went through frame_
  PictureScaler scaler_;
  std::vector<Pixel> shown_;
  // The surface shown_ was last taken from: while the next frame comes from
  // it again, it can say where it was written since.
  const Surface* lastTaken_ = nullptr;
  bool haveFrame_ = false;
  bool drawingChosen_ = false;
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

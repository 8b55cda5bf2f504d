// The window's picture in memory shared with a local X server, for the
// software path. SDL's own window surface waits for the server's answer after
// every update before its memory may be written again: one more sleep and
// wake-up a frame. Here an update is sent and the program goes on; the next
// frame's writes come a frame later, long after the server has copied the
// parts it was sent (a present that follows the last one closely waits for
// the server first).
#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace kelvaro {

class X11Frame {
 public:
  // For a window on a local X display with shared memory; null elsewhere
  // (then SDL's window surface is used).
  static std::unique_ptr<X11Frame> For(SDL_Window* window);
  ~X11Frame();
  X11Frame(const X11Frame&) = delete;
  X11Frame& operator=(const X11Frame&) = delete;

  // The window-sized surface to draw into, in the window's pixel format;
  // made again (black) when the window's size changed, and then `fresh` is
  // set. Null when it cannot be made.
  SDL_Surface* Surface(bool& fresh);
  // Sends these rectangles of the surface to the window, without waiting.
  void Show(const SDL_Rect* rects, int count);

 private:
  struct Impl;
  explicit X11Frame(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvaro

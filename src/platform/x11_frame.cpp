/*
 * Gives a window a picture in memory shared with the X server, so its pixels need not travel
 * through the connection. For accepts only a local X display with the shared memory extension.
 * Each frame then asks Surface for a picture of the window's present size, draws into it and hands
 * the changed rectangles to Show. Show notes the time, from which the next Surface call decides
 * whether to wait for the server.
 */
#include "platform/x11_frame.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace kelvaro {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// An update this recent may still be copied by the server.
constexpr Uint64 kServerCopying = 10;  // milliseconds

// Shared memory works only with a server on this machine.
bool LocalDisplay(Display* display) {
  const char* name = XDisplayString(display);
  // ":0" and "unix:0" pass; "localhost:10.0", as a forwarded session names it, does not.
  return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// Global because an Xlib error handler gets no pointer of the caller's; Make clears it before
// attaching and reads it after.
bool attachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

}  // namespace

// Display, window and visual are borrowed from SDL; the graphics context and the picture are owned
// here. Between calls image and surface are both set or both null, as Make undoes its steps when
// one fails.
struct X11Frame::Impl {
  SDL_Window* sdlWindow = nullptr;
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  SDL_Surface* surface = nullptr;
  Uint64 lastShown = 0;
  bool shownOnce = false;
  // The size asked for last could not be made: no new try until it changes.
  int failedW = -1, failedH = -1;

  void Drop() {
    if (!image) return;
    // The server lets go of the memory before it goes.
    XSync(display, False);
    SDL_FreeSurface(surface);
    surface = nullptr;
    XShmDetach(display, &segment);
    // Waits until the server has carried out the detach, before this side unmaps the memory.
    XSync(display, False);
    shmdt(segment.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    segment = {};
  }

  bool Make(int w, int h) {
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                            &segment, static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!image) return false;
    if (image->bits_per_pixel != 32) {
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    segment.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(segment.shmid, IPC_RMID, nullptr);
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    image->data = segment.shmaddr;
    // Errors of earlier requests arrive here, at the old handler, and are not taken for a failed
    // attach.
    XSync(display, False);
    attachFailed = false;
    XErrorHandler before = XSetErrorHandler(NoteAttachError);
    XShmAttach(display, &segment);
    // X reports errors late: without this wait a refused attach could reach the restored handler,
    // and Xlib's default one ends the program.
    XSync(display, False);
    XSetErrorHandler(before);
    // Gone from the system once both sides let go.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (attachFailed) {
      shmdt(segment.shmaddr);
      image->data = nullptr;
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    // The surface only wraps the shared memory, so drawing into it writes the very picture the
    // server copies from.
    surface = SDL_CreateRGBSurfaceFrom(
        image->data, w, h, 32, image->bytes_per_line, static_cast<Uint32>(visual->red_mask),
        static_cast<Uint32>(visual->green_mask), static_cast<Uint32>(visual->blue_mask), 0);
    if (!surface) {
      Drop();
      return false;
    }
    return true;
  }

  ~Impl() {
    Drop();
    if (gc) XFreeGC(display, gc);
  }
};

std::unique_ptr<X11Frame> X11Frame::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  Display* display = info.info.x11.display;
  if (!LocalDisplay(display) || !XShmQueryExtension(display)) return nullptr;
  XWindowAttributes attrs{};
  // The pixels go as they are, as SDL's own update sends them: the window's
  // visual takes them in its masks (SDL may have picked a DirectColor one).
  if (!XGetWindowAttributes(display, info.info.x11.window, &attrs) || !attrs.visual ||
      (attrs.visual->c_class != TrueColor && attrs.visual->c_class != DirectColor)) {
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->sdlWindow = window;
  impl->display = display;
  impl->window = info.info.x11.window;
  impl->visual = attrs.visual;
  impl->depth = attrs.depth;
  impl->gc = XCreateGC(display, impl->window, 0, nullptr);
  if (!impl->gc) return nullptr;
  return std::unique_ptr<X11Frame>(new X11Frame(std::move(impl)));
}

X11Frame::X11Frame(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Frame::~X11Frame() = default;

SDL_Surface* X11Frame::Surface(bool& fresh) {
  Impl& x = *impl_;
  fresh = false;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(x.sdlWindow, &w, &h);
  if (w <= 0 || h <= 0) return nullptr;
  // Shown at 100 ms, a picture asked for at 107 is waited for, at 110 no longer.
  if (x.surface && x.surface->w == w && x.surface->h == h) {
    // Writing into memory the server may still be copying from: let it finish.
    if (x.shownOnce && SDL_GetTicks64() - x.lastShown < kServerCopying) XSync(x.display, False);
    return x.surface;
  }
  x.Drop();
  // The old picture is already dropped here, so for a size that failed the caller gets null and
  // Window draws through SDL's surface.
  if (w == x.failedW && h == x.failedH) return nullptr;
  if (!x.Make(w, h)) {
    x.failedW = w;
    x.failedH = h;
    return nullptr;
  }
  fresh = true;
  return x.surface;
}

void X11Frame::Show(const SDL_Rect* rects, int count) {
  Impl& x = *impl_;
  if (!x.image) return;
  for (int i = 0; i < count; ++i) {
    // Never past the picture.
    const int left = std::max(rects[i].x, 0), top = std::max(rects[i].y, 0);
    const int right = std::min(rects[i].x + rects[i].w, x.surface->w);
    const int bottom = std::min(rects[i].y + rects[i].h, x.surface->h);
    // From x -4 and width 20, columns 0 to 15 are sent; a rectangle wholly outside is skipped.
    if (right <= left || bottom <= top) continue;
    XShmPutImage(x.display, x.window, x.gc, x.image, left, top, left, top,
                 static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top), False);
  }
  XFlush(x.display);
  // No completion event was asked for above, so this time is what Surface goes by.
  x.lastShown = SDL_GetTicks64();
  x.shownOnce = true;
}

#else

struct X11Frame::Impl {};

// Without X support there is never a frame, and Window falls back on SDL's window surface.
std::unique_ptr<X11Frame> X11Frame::For(SDL_Window*) {
  return nullptr;
}

X11Frame::X11Frame(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Frame::~X11Frame() = default;

SDL_Surface* X11Frame::Surface(bool& fresh) {
  fresh = false;
  return nullptr;
}

void X11Frame::Show(const SDL_Rect*, int) {}

#endif

}  // namespace kelvaro

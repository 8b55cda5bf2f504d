#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "platform/scaled_picture.h"
#include "platform/x11_frame.h"

namespace kelvaro {

Rect FitPicture(int outW, int outH, int picW, int picH) {
  if (outW <= 0 || outH <= 0) return {};
  // Compare outW / picW with outH / picH without rounding.
  int w = outW, h = outH;
  if (static_cast<long long>(outW) * picH > static_cast<long long>(outH) * picW) {
    w = static_cast<int>(static_cast<long long>(outH) * picW / picH);
  } else {
    h = static_cast<int>(static_cast<long long>(outW) * picH / picW);
  }
  const int x = (outW - w) / 2, y = (outH - h) / 2;
  return {x, y, x + w, y + h};
}

void MapToPicture(int winX, int winY, int winW, int winH, int& x, int& y) {
  const Rect r = FitPicture(winW, winH);
  if (r.Width() <= 0 || r.Height() <= 0) {
    x = winX;
    y = winY;
    return;
  }
  // Floor division, so points on the left and top bars stay negative.
  const auto scale = [](long long d, long long pic, long long len) {
    const long long n = d * pic;
    return static_cast<int>(n >= 0 ? n / len : -((-n + len - 1) / len));
  };
  x = scale(winX - r.Left, kScreenWidth, r.Width());
  y = scale(winY - r.Top, kScreenHeight, r.Height());
}

namespace {

void InitVideo() {
  // A window's own surface stays plain memory: SDL would otherwise back it
  // with a GL renderer, and a GL driver that draws on the processor costs
  // far more than writing the window's pixels here.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw GameError(std::string("Cannot open the display: ") + SDL_GetError());
  }
}

}  // namespace

Window::Window(bool fullScreen, Path path)
    : shown_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0) {
  Open(fullScreen);
  if (path == Path::Best) {
    // On X the picture goes through memory of its own, shown without
    // waiting for the server; elsewhere through SDL's window surface.
    frame_ = X11Frame::For(window_);
    bool fresh = false;
    if (frame_ && !frame_->Surface(fresh)) frame_.reset();
  }
  if (!frame_ && !SDL_GetWindowSurface(window_)) {
    throw GameError(std::string("Cannot draw in the window: ") + SDL_GetError());
  }
  ready_ = true;
  Repaint();  // black until the first frame
}

void Window::Open(bool fullScreen) {
  InitVideo();
  // Created at the desktop's size as well as full screen, so it covers the
  // screen even where no window manager carries out the full-screen request.
  SDL_Rect desktop{0, 0, kScreenWidth, kScreenHeight};
  SDL_GetDisplayBounds(0, &desktop);
  window_ = SDL_CreateWindow("Kelvaro", desktop.x, desktop.y, desktop.w, desktop.h,
                             SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS |
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) throw GameError(std::string("Cannot open the window: ") + SDL_GetError());
  // Smaller, the board's 8-point texts would no longer read.
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  shownSurface_ =
      SDL_CreateRGBSurfaceWithFormatFrom(shown_.data(), kScreenWidth, kScreenHeight, 16,
                                         kScreenWidth * sizeof(Pixel), SDL_PIXELFORMAT_RGB565);
  if (!shownSurface_) throw GameError(std::string("Cannot draw in the window: ") + SDL_GetError());
  cursors_[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  cursors_[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  cursors_[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  SetCursor(CursorKind::Hand);
  if (!fullScreen) ToggleFullScreen();
}

Window::~Window() {
  frame_.reset();
  for (SDL_Cursor* c : cursors_) {
    if (c) SDL_FreeCursor(c);
  }
  if (shownSurface_) SDL_FreeSurface(shownSurface_);
  if (window_) SDL_DestroyWindow(window_);
}

const char* Window::PathName() const {
  return frame_ ? "shared memory" : "window surface";
}

namespace {

// Columns of 16 pixels (four 64-bit words) in bands of 32 rows: a changed
// part is sent as the rows it changed in, not as whole tiles.
constexpr int kColumn = 16;
constexpr int kColumns = kScreenWidth / kColumn;
constexpr int kBand = 32;
static_assert(kScreenWidth % kColumn == 0);

// Whether 16 pixels differ.
inline bool ColumnDiffers(const Pixel* a, const Pixel* b) {
  std::uint64_t x[4], y[4];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) != 0;
}

}  // namespace

void Window::TakeChanges(const Surface& surface) {
  // Whole rows are compared first (most rows of a waiting screen are the
  // same); a row that differs is looked at column by column. Changed columns
  // next to each other in a band make one rectangle, as high as the rows
  // they changed in.
  changed_.clear();
  const Pixel* now = surface.Pixels().data();
  Pixel* was = shown_.data();
  constexpr std::size_t kRowBytes = kScreenWidth * sizeof(Pixel);
  // The same surface again, telling where it was written since: only those
  // columns can differ.
  const DamageMap* written = &surface == lastTaken_ ? surface.WrittenSinceLook() : nullptr;
  if (written && (written->BlockWidth() != kColumn || written->Width() != kScreenWidth ||
                  written->Rows().size() != static_cast<std::size_t>(kScreenHeight))) {
    written = nullptr;
  }
  for (int band = 0; band < kScreenHeight; band += kBand) {
    const int end = std::min(band + kBand, kScreenHeight);
    int top[kColumns], bottom[kColumns];
    bool any = false;
    for (int c = 0; c < kColumns; ++c) top[c] = -1;
    for (int y = band; y < end; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
      std::uint64_t columns = ~std::uint64_t{0};
      if (written) {
        columns = written->Rows()[static_cast<std::size_t>(y)];
        if (columns == 0) continue;
      } else if (std::memcmp(now + at, was + at, kRowBytes) == 0) {
        continue;
      }
      any = true;
      for (int c = 0; c < kColumns; ++c) {
        if (((columns >> c) & 1) == 0) continue;
        if (!ColumnDiffers(now + at + c * kColumn, was + at + c * kColumn)) continue;
        if (top[c] < 0) top[c] = y;
        bottom[c] = y + 1;
      }
    }
    if (!any) continue;
    for (int c = 0; c < kColumns;) {
      if (top[c] < 0) {
        ++c;
        continue;
      }
      const int first = c;
      int t = top[c], b = bottom[c];
      for (++c; c < kColumns && top[c] >= 0; ++c) {
        t = std::min(t, top[c]);
        b = std::max(b, bottom[c]);
      }
      changed_.push_back({first * kColumn, t, (c - first) * kColumn, b - t});
    }
  }
  for (const SDL_Rect& r : changed_) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + r.x;
      std::memcpy(was + at, now + at, static_cast<std::size_t>(r.w) * sizeof(Pixel));
    }
  }
  surface.LookedAt();
  lastTaken_ = &surface;
}

void Window::Present(const Surface& surface) {
  if (surface.Width() != kScreenWidth || surface.Height() != kScreenHeight) return;
  // Most frames of a waiting screen are the same picture, or change in a few
  // places (planets turning, a pulse): only those are scaled and shown.
  TakeChanges(surface);
  marks_ = surface.TextMarks();
  if (changed_.empty() && haveFrame_) return;
  const bool all = !haveFrame_;
  haveFrame_ = true;
  Show(all);
}

void Window::CleanChanges(bool all) {
  if (all || !cleanWhole_) {
    clean_ = shown_;
    cleanWhole_ = true;
  } else {
    for (const SDL_Rect& r : changed_) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + r.x;
        std::copy_n(shown_.data() + at, r.w, clean_.data() + at);
      }
    }
  }
  // Where a text still shows, what lies beneath it: the texts are written
  // again over that at the window's size.
  const TextMark* first = marks_.data();
  const TextMark* last = first + marks_.size();
  if (all) {
    UnwriteTexts(first, last, clean_.data(), kScreenWidth, {0, 0, kScreenWidth, kScreenHeight});
    return;
  }
  for (const SDL_Rect& r : changed_) {
    UnwriteTexts(first, last, clean_.data(), kScreenWidth, {r.x, r.y, r.x + r.w, r.y + r.h});
  }
}

void Window::Show(bool all) {
  bool fresh = false;
  SDL_Surface* out = frame_ ? frame_->Surface(fresh) : nullptr;
  const bool own = out != nullptr;
  if (!own) out = SDL_GetWindowSurface(window_);
  if (!out) return;
  // A new picture, or the other one, holds nothing of the frames shown yet.
  if (fresh || own != shownOwn_) all = true;
  shownOwn_ = own;
  const auto show = [&](const SDL_Rect* rects, int n) {
    if (own) {
      frame_->Show(rects, n);
    } else if (n == 1 && rects[0].w == out->w && rects[0].h == out->h) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, rects, n);
    }
  };
  const Rect r = FitPicture(out->w, out->h);
  if (r.Width() == kScreenWidth && r.Height() == kScreenHeight && !all) {
    cleanWhole_ = false;
    std::vector<Pixel>().swap(clean_);
    // One to one: the changed rectangles go across as they are.
    for (SDL_Rect& c : changed_) {
      SDL_Rect from = c, to{c.x + r.Left, c.y + r.Top, c.w, c.h};
      SDL_BlitSurface(shownSurface_, &from, out, &to);
      c = to;
    }
    show(changed_.data(), static_cast<int>(changed_.size()));
    return;
  }
  const bool scaled = r.Width() != kScreenWidth || r.Height() != kScreenHeight;
  const bool ownScaling = scaled && scaler_.Prepare(out, r);
  // Larger than the surface, the texts are written again at the window's
  // size over the picture without them.
  const bool sharp = ownScaling && Text && r.Width() > kScreenWidth && !marks_.empty();
  // The first such frame: the texts already shown are written again too.
  if (sharp && !cleanWhole_) all = true;
  if (sharp && !all) {
    // A text shows where its pixel and the pixels around it still hold it:
    // a change reaches one pixel further.
    for (SDL_Rect& c : changed_) {
      const int x0 = std::max(c.x - 1, 0), y0 = std::max(c.y - 1, 0);
      const int x1 = std::min(c.x + c.w + 1, kScreenWidth),
                y1 = std::min(c.y + c.h + 1, kScreenHeight);
      c = {x0, y0, x1 - x0, y1 - y0};
    }
  }
  if (sharp) {
    CleanChanges(all);
  } else {
    cleanWhole_ = false;
    std::vector<Pixel>().swap(clean_);
  }
  const Pixel* picture = sharp ? clean_.data() : shown_.data();
  if (ownScaling && !all) {
    // Scaled, the changed parts are scaled alone, each to exactly what
    // scaling the whole picture makes of it.
    std::size_t n = 0;
    for (const SDL_Rect& c : changed_) {
      const SDL_Rect to = scaler_.Scale(picture, out, c);
      if (to.w <= 0 || to.h <= 0) continue;
      if (sharp) scaler_.WriteTexts(shown_.data(), marks_, *Text, out, to);
      changed_[n++] = to;
    }
    changed_.resize(n);
    show(changed_.data(), static_cast<int>(changed_.size()));
    return;
  }
  SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
  SDL_Rect to{r.Left, r.Top, r.Width(), r.Height()};
  if (ownScaling) {
    const SDL_Rect area = scaler_.Scale(picture, out, SDL_Rect{0, 0, kScreenWidth, kScreenHeight});
    if (sharp) scaler_.WriteTexts(shown_.data(), marks_, *Text, out, area);
  } else if (!scaled) {
    SDL_BlitSurface(shownSurface_, nullptr, out, &to);
  } else {
    SDL_BlitScaled(shownSurface_, nullptr, out, &to);
  }
  const SDL_Rect whole{0, 0, out->w, out->h};
  show(&whole, 1);
}

void Window::Repaint() {
  if (ready_) Show(true);
}

bool Window::FullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::ToggleFullScreen() {
  if (FullScreen()) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    // The largest whole multiple of 800 x 600 that fits the desktop's free area.
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable);
    const int scale =
        std::max(1, std::min((usable.w - 16) / kScreenWidth, (usable.h - 48) / kScreenHeight));
    SDL_SetWindowSize(window_, kScreenWidth * scale, kScreenHeight * scale);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_SetWindowBordered(window_, SDL_FALSE);
    // Cover the desktop by hand as well, for when no window manager does.
    SDL_Rect desktop{0, 0, kScreenWidth, kScreenHeight};
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &desktop);
    SDL_SetWindowPosition(window_, desktop.x, desktop.y);
    SDL_SetWindowSize(window_, desktop.w, desktop.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  Repaint();
}

void Window::SetCursor(CursorKind kind) {
  if (kind == CursorKind::Hidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* c = cursors_[kind == CursorKind::Arrow ? 0 : kind == CursorKind::Hand ? 1 : 2];
  if (c) SDL_SetCursor(c);
  SDL_ShowCursor(SDL_ENABLE);
}

std::uint32_t Window::Id() const {
  return SDL_GetWindowID(window_);
}

void Window::MapMouse(int winX, int winY, int& x, int& y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  MapToPicture(winX, winY, w, h, x, y);
}

SplashWindow::SplashWindow(const Surface& picture) {
  InitVideo();
  window_ =
      SDL_CreateWindow("Kelvaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kSplashWidth,
                       kSplashHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
  if (!window_) return;  // the splash is a courtesy; the game goes on without it
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC,
                        picture.Width(), picture.Height());
  if (!texture) return;
  SDL_UpdateTexture(texture, nullptr, picture.Pixels().data(),
                    picture.Width() * static_cast<int>(sizeof(Pixel)));
  const SDL_Rect dst{0, 0, picture.Width(), picture.Height()};
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  SDL_DestroyTexture(texture);
  // Let the window system map and paint it now, before start-up goes on.
  SDL_PumpEvents();
}

SplashWindow::~SplashWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

}  // namespace kelvaro

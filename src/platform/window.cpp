#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/errors.h"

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
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw GameError(std::string("Cannot open the display: ") + SDL_GetError());
  }
}

}  // namespace

Window::Window(bool fullScreen) {
  InitVideo();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Created at the desktop's size as well as full screen, so it covers the
  // screen even where no window manager carries out the full-screen request.
  SDL_Rect desktop{0, 0, kScreenWidth, kScreenHeight};
  SDL_GetDisplayBounds(0, &desktop);
  window_ = SDL_CreateWindow("Kelvaro", desktop.x, desktop.y, desktop.w, desktop.h,
                             SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS |
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) throw GameError(std::string("Cannot open the window: ") + SDL_GetError());
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) throw GameError(std::string("Cannot draw in the window: ") + SDL_GetError());
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (!texture_) throw GameError(std::string("Cannot draw in the window: ") + SDL_GetError());
  cursors_[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  cursors_[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  cursors_[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  SetCursor(CursorKind::Hand);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  if (!fullScreen) ToggleFullScreen();
}

Window::~Window() {
  for (SDL_Cursor* c : cursors_) {
    if (c) SDL_FreeCursor(c);
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Window::Present(const Surface& surface) {
  if (surface.Width() != kScreenWidth || surface.Height() != kScreenHeight) return;
  const std::vector<Pixel>& pixels = surface.Pixels();
  // Most frames of a waiting screen are the same picture: skip the upload
  // and the scaling, which cost far more than this comparison.
  if (haveFrame_ && std::memcmp(shown_.data(), pixels.data(), pixels.size() * sizeof(Pixel)) == 0) {
    return;
  }
  shown_ = pixels;
  haveFrame_ = true;
  SDL_UpdateTexture(texture_, nullptr, shown_.data(), kScreenWidth * sizeof(Pixel));
  Draw();
}

void Window::Repaint() {
  if (haveFrame_) Draw();
}

void Window::Draw() {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const Rect r = FitPicture(outW, outH);
  const SDL_Rect dst{r.Left, r.Top, r.Width(), r.Height()};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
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

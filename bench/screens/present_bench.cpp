// The board's frames on their way to a real window, as the pulse of the
// player on turn changes them, by each way a frame can take: the game's own
// (its picture in memory shared with the X server; or SDL's window surface),
// and SDL's renderer as a plain program would use it (the frame uploaded to a
// texture, scaled by the renderer: whichever renderer SDL picks, and its
// software one). Each iteration draws a board frame and shows it; the
// drawing is the same for all, so the differences are the presenting. The
// time is this process's CPU time (all its threads); the X server's own work
// is not in it. Run on a private X server of the size to measure:
//   xvfb-run -a -s "-screen 0 2560x1440x24" build/bench/screens/kelvaro_present_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "mid_game.h"
#include "platform/text.h"
#include "platform/window.h"

namespace kelvaro {
namespace {

struct MidGame {
  Game game;
  View view;
  Surface surface;
  TtfText text{GameFontPath(KELVARO_GAME_DIR)};
  Ui ui{game, view, surface};
  test::PictureShell shell;

  MidGame() {
    surface.Text = &text;
    surface.KeepTextMarks = true;
    test::SetUpMidGame(ui, shell, KELVARO_GAME_DIR, "space");
  }
};

void Own(benchmark::State& state, Window::Path path) {
  MidGame m;
  Window window(true, path);
  window.Text = &m.text;
  SDL_PumpEvents();
  for (auto _ : state) {
    DrawBoardScreen(m.ui);
    window.Present(m.surface);
  }
  state.SetLabel(window.PathName());
}

void BM_PresentOwnSharedMemory(benchmark::State& state) {
  Own(state, Window::Path::Best);
}
BENCHMARK(BM_PresentOwnSharedMemory)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PresentOwnWindowSurface(benchmark::State& state) {
  Own(state, Window::Path::WindowSurface);
}
BENCHMARK(BM_PresentOwnWindowSurface)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The plain way: the whole frame to a texture, scaled by the renderer with
// its aspect kept.
void Renderer(benchmark::State& state, Uint32 flags) {
  MidGame m;
  SDL_Rect desktop{0, 0, kScreenWidth, kScreenHeight};
  SDL_GetDisplayBounds(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, desktop.w, desktop.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight)
               : nullptr;
  if (!texture) {
    state.SkipWithError(SDL_GetError());
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const Rect r = FitPicture(w, h);
    const SDL_Rect dst{r.Left, r.Top, r.Width(), r.Height()};
    for (auto _ : state) {
      DrawBoardScreen(m.ui);
      SDL_UpdateTexture(texture, nullptr, std::as_const(m.surface).Pixels().data(),
                        kScreenWidth * sizeof(Pixel));
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, &dst);
      SDL_RenderPresent(renderer);
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
}

void BM_PresentSdlRenderer(benchmark::State& state) {
  Renderer(state, 0);
}
BENCHMARK(BM_PresentSdlRenderer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PresentSdlSoftwareRenderer(benchmark::State& state) {
  Renderer(state, SDL_RENDERER_SOFTWARE);
}
BENCHMARK(BM_PresentSdlSoftwareRenderer)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}

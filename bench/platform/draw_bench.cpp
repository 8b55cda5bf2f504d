// One board-like frame drawn into the back surface, against a plain copy of
// the whole surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>

#include "plain_copy.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace kelvaro {
namespace {

constexpr std::uint32_t kKey = 0xFF00FF;

// Builds a w x h picture from arithmetic alone, so each run draws the same pixels and needs no
// picture files.
Bitmap Picture(int w, int h, std::uint32_t seed, bool roundKey) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic, so the product wraps modulo 2^32 instead of overflowing.
      std::uint32_t v = (static_cast<std::uint32_t>(x * 7 + y * 13) * 2654435761u) ^ seed;
      // Rounded corners (or a disc) in the key colour, as buttons and tokens have.
      const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
      // Pixel centres are scaled to -1..1 on both axes, so the test keeps the inscribed ellipse:
      // in a 60 x 60 picture the corner gives about 1.93 and is keyed.
      const bool keyed = roundKey && dx * dx + dy * dy > 1.0;
      // The mask clears the lowest bit of each channel, so no picture pixel can equal kKey by
      // chance.
      b.pixels[static_cast<std::size_t>(y) * w + x] = keyed ? kKey : (v & 0xFEFEFE);
    }
  }
  return b;
}

struct Frame {
  ImageList background, squares, toolbar, blended, tokens;
  TtfText text{GameFontPath(KELVARO_GAME_DIR)};
  Surface surface;
  std::string labels[40];

  Frame() {
    LoadPicture(background.Add(), Picture(800, 600, 1, false));
    background[0].Transparent = false;
    for (int i = 0; i < 40; ++i) {
      LoadPicture(squares.Add(), Picture(60, 60, 100 + i, true));
      labels[i] = "Planet " + std::to_string(i) + "  $" + std::to_string(60 + 20 * i);
    }
    LoadPicture(toolbar.Add(), Picture(800, 121, 2, true));
    for (int i = 0; i < 6; ++i) LoadPicture(blended.Add(), Picture(120, 90, 200 + i, true));
    for (int i = 0; i < 4; ++i) LoadPicture(tokens.Add(), Picture(24, 24, 300 + i, true));
    // Points into this same object: a copied Frame would still refer to the first one's text.
    surface.Text = &text;
  }

  void Draw() {
    Surface& s = surface;
    DrawImage(s, background, 0, 0, 0);
    for (int i = 0; i < 40; ++i) {
      // Ten squares a side, from the bottom right leftwards, then up, right and down: i = 13 gives
      // side 1, k = 3, so x = 20, y = 300.
      const int side = i / 10, k = i % 10;
      const int x = side == 0 ? 740 - 60 * k : side == 1 ? 20 : side == 2 ? 20 + 60 * k : 740;
      const int y = side == 0 ? 420 : side == 1 ? 420 - 40 * k : side == 2 ? 20 : 20 + 40 * k;
      DrawImage(s, squares, i, x, y);
    }
    DrawImage(s, toolbar, 0, 0, 479);
    for (int i = 0; i < 6; ++i) {
      // The last argument runs from 40 to 215 over the six pictures.
      BlendImage(s, blended, i, Bounds(100 + 100 * i, 200, 120, 90), 40 + 35 * i);
    }
    for (int i = 0; i < 4; ++i) DrawImage(s, tokens, i, 300 + 30 * i, 300);
    s.FontSize = 8;
    s.FontColor = clWhite;
    s.BrushColor = clBlack;
    // Five rows of eight, from y = 500 to 572, over the toolbar drawn earlier.
    for (int i = 0; i < 40; ++i) WriteText(s, 30 + (i % 8) * 95, 500 + (i / 8) * 18, labels[i]);
    FlipScreen(s);
  }
};

void BM_BoardFrame(benchmark::State& state) {
  // Built outside the loop, so loading pictures and font is not timed.
  Frame frame;
  for (auto _ : state) {
    frame.Draw();
    benchmark::DoNotOptimize(frame.surface.Pixels().data());
  }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::PlainSurfaceCopy)->Name("BM_PlainSurfaceCopy")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvaro

BENCHMARK_MAIN();

// The board, trade and build frames as the game draws them, from the
// generated game folder's skin, in the middle of a game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mid_game.h"
#include "plain_copy.h"
#include "platform/text.h"
#include "ui/build_screen.h"

namespace kelvaro {
namespace {

struct MidGame {
  Game game;
  View view;
  Surface surface;
  TtfText text{GameFontPath(KELVARO_GAME_DIR)};
  Ui ui{game, view, surface};
  test::PictureShell shell;

  explicit MidGame(bool layers = true) {
    surface.Text = &text;
    // As in the game: the texts are kept for a window larger than the surface.
    surface.KeepTextMarks = true;
    ui.KeepBoardLayers = layers;
    test::SetUpMidGame(ui, shell, KELVARO_GAME_DIR, "space");
    view.ChatLine1 = "Player 1: your move";
    view.ChatLine2 = "Player 3: I want the starports";
  }
};

// The frames are read as the window reads them (a const surface): a write
// would tell the board its last frame is gone.
void BM_BoardFrame(benchmark::State& state) {
  MidGame m;
  for (auto _ : state) {
    DrawBoardScreen(m.ui);
    benchmark::DoNotOptimize(std::as_const(m.surface).Pixels().data());
  }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

void BM_TradeFrame(benchmark::State& state) {
  MidGame m;
  test::OpenMidGameTrade(m.ui);
  for (auto _ : state) {
    DrawTradeScreen(m.ui);
    benchmark::DoNotOptimize(std::as_const(m.surface).Pixels().data());
  }
}
BENCHMARK(BM_TradeFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildFrame(benchmark::State& state) {
  MidGame m;
  test::OpenMidGameBuild(m.ui);
  for (auto _ : state) {
    DrawBuildScreen(m.ui);
    benchmark::DoNotOptimize(std::as_const(m.surface).Pixels().data());
  }
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// The same frames without the layer caches: every picture drawn every frame.
void BM_BoardFrameNoLayers(benchmark::State& state) {
  MidGame m(false);
  for (auto _ : state) {
    DrawBoardScreen(m.ui);
    benchmark::DoNotOptimize(std::as_const(m.surface).Pixels().data());
  }
}
BENCHMARK(BM_BoardFrameNoLayers)->Unit(benchmark::kMicrosecond);

void BM_TradeFrameNoLayers(benchmark::State& state) {
  MidGame m(false);
  test::OpenMidGameTrade(m.ui);
  for (auto _ : state) {
    DrawTradeScreen(m.ui);
    benchmark::DoNotOptimize(std::as_const(m.surface).Pixels().data());
  }
}
BENCHMARK(BM_TradeFrameNoLayers)->Unit(benchmark::kMicrosecond);

void BM_BuildFrameNoLayers(benchmark::State& state) {
  MidGame m(false);
  test::OpenMidGameBuild(m.ui);
  for (auto _ : state) {
    DrawBuildScreen(m.ui);
    benchmark::DoNotOptimize(std::as_const(m.surface).Pixels().data());
  }
}
BENCHMARK(BM_BuildFrameNoLayers)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::PlainSurfaceCopy)->Name("BM_PlainSurfaceCopy")->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each frame's time as a multiple of the copy's
// (of the medians, with --benchmark_repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // With --benchmark_repetitions the median of the runs stands for each.
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[name] = r.GetAdjustedCPUTime();
        medians_ = true;
      } else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !medians_) {
        times_[name] = r.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto copy = times_.find("BM_PlainSurfaceCopy");
    if (copy == times_.end() || copy->second <= 0) return;
    for (const char* name :
         {"BM_BoardFrame", "BM_TradeFrame", "BM_BuildFrame", "BM_BoardFrameNoLayers",
          "BM_TradeFrameNoLayers", "BM_BuildFrameNoLayers"}) {
      const auto it = times_.find(name);
      if (it != times_.end()) {
        std::printf("%s / plain surface copy: %.2fx\n", name, it->second / copy->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
  bool medians_ = false;
};

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kelvaro::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

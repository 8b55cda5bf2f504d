// Whole four-player computer games per second on one core, as
// `kelvaro-sim play --players 4 --max-turns 500` plays them.
#include <benchmark/benchmark.h>

#include "files/board_file.h"
#include "sim/play.h"

namespace {

void BM_FourPlayerGame(benchmark::State& state) {
  const kelvaro::sim::Board board =
      kelvaro::ReadBoardFile(kelvaro::BoardFilePath(KELVARO_GAME_DIR, "space"));
  std::uint64_t seed = 1;
  int winners = 0;
  for (auto _ : state) {
    const auto r = kelvaro::sim::PlayOneGame(board, 4, seed++, 500);
    winners += r.winner > 0 ? 1 : 0;
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["winners"] = winners;
}
BENCHMARK(BM_FourPlayerGame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

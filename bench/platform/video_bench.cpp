// The intro's cost: one picture decoded, converted and laid into the frame
// that goes to the window; and the share of one core the whole intro takes
// while it plays in real time (goal: under 10 %). With a display (DISPLAY
// set, e.g. under Xvfb) the frames also go to a real window.
//   build/bench/platform/kelvaro_video_bench
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/errors.h"
#include "platform/audio.h"
#include "platform/video_file.h"
#include "platform/video_layer.h"
#include "platform/video_player.h"
#include "platform/window.h"

namespace kelvaro {
namespace {

const std::filesystem::path kIntro =
    std::filesystem::path(KELVARO_GAME_DIR) / "Skins/space/Video/intro.avi";

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::unique_ptr<Window> OpenWindow() {
  try {
    return std::make_unique<Window>();
  } catch (const GameError&) {
    return nullptr;  // no display: the frames stop at the layer
  }
}

// Decode + convert + lay over the frame, per picture of the intro.
void BM_IntroFrame(benchmark::State& state) {
  VideoPlayer intro(Bounds(0, 0, kScreenWidth, kScreenHeight), VideoPlayer::Fit::Keep,
                    SoundTrack::Intro, nullptr, OpenVideoHere);
  VideoLayer layer{&intro};
  Surface frame;
  layer.Present(frame);
  intro.Visible = true;
  std::uint64_t now = 0;
  intro.Play(kIntro, now);
  for (auto _ : state) {
    now += 40;
    if (!intro.Playing()) intro.Play(kIntro, now);
    intro.Advance(now);
    layer.Refresh();
    benchmark::DoNotOptimize(layer.Shown().Pixels().data());
  }
}
BENCHMARK(BM_IntroFrame)->Unit(benchmark::kMillisecond);

// The whole intro in real time, sound included (SDL's dummy driver when there
// is no sound card), as the game loop plays it: sleep until the next picture.
void BM_IntroCpuShare(benchmark::State& state) {
  std::unique_ptr<Window> window = OpenWindow();
  Audio audio;
  VideoPlayer intro(Bounds(0, 0, kScreenWidth, kScreenHeight), VideoPlayer::Fit::Keep,
                    SoundTrack::Intro, &audio, OpenVideoHere);
  VideoLayer layer{&intro};
  layer.Screen = window.get();
  Surface frame;
  layer.Present(frame);
  intro.Visible = true;
  double share = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto now = [start] {
      return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
    };
    const double cpu0 = ProcessSeconds();
    intro.Play(kIntro, now());
    while (intro.Playing()) {
      if (const auto wake = intro.NextWake()) {
        const std::uint64_t t = now();
        if (*wake > t) std::this_thread::sleep_for(std::chrono::milliseconds(*wake - t));
      }
      if (intro.Advance(now())) layer.Refresh();
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    share = (ProcessSeconds() - cpu0) / wall.count();
  }
  state.counters["cpu_share_percent"] = share * 100;
  state.counters["window"] = window ? 1 : 0;
}
BENCHMARK(BM_IntroCpuShare)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kelvaro

BENCHMARK_MAIN();

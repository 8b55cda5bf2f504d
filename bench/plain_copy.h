// What the frame benchmarks are measured against: a plain copy of a whole
// 800 x 600 surface, run in the same program so both see the same machine.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/surface.h"

namespace kelvaro::bench {

inline void PlainSurfaceCopy(benchmark::State& state) {
  Surface from, to;
  from.Fill(Rgb565(10, 20, 30));
  for (auto _ : state) {
    std::memcpy(to.Pixels().data(), from.Pixels().data(), from.Pixels().size() * sizeof(Pixel));
    benchmark::DoNotOptimize(to.Pixels().data());
    benchmark::ClobberMemory();
  }
}

}  // namespace kelvaro::bench

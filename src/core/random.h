// The game's one random generator (splitmix64): small, fast and the same on
// every platform, so a seed replays the same game everywhere.
#pragma once

#include <cstdint>

namespace kelvaro {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0x4B454C5641524FULL) : state_(seed) {}

  void Seed(std::uint64_t seed) { state_ = seed; }

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A uniform whole number in lo..hi, both included.
  bool operator==(const Rng&) const = default;

  int Range(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    // The top 32 bits scaled to the span: the bias is far below anything a
    // game could notice.
    return lo + static_cast<int>(((Next() >> 32) * span) >> 32);
  }

 private:
  std::uint64_t state_;
};

}  // namespace kelvaro

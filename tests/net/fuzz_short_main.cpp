// A short, repeatable run of a fuzz target for the tests: seeded random
// inputs of random lengths, no coverage guidance. The long runs are libFuzzer's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::mt19937 rng(20261215);
  for (int r = 0; r < runs; ++r) {
    std::vector<std::uint8_t> input(rng() % 400);
    for (auto& b : input) b = static_cast<std::uint8_t>(rng());
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%d inputs, no invariant broken\n", runs);
  return 0;
}

// Feeds arbitrary bytes, after the answer's magic, to the decoder of the
// answers a search collects, and checks what it accepts: its texts are
// clean, it encodes back to an answer no longer than a query, and that
// answer decodes to the same. Build and run by hand (one command line):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc
//     fuzz/discovery_answer_fuzz.cpp src/net/discovery.cpp src/net/wire.cpp
//     src/core/utf8.cpp $(pkg-config --cflags --libs libsodium) -o build/discovery_answer_fuzz
//   build/discovery_answer_fuzz -max_total_time=600
// The short run in the tests feeds it seeded random inputs (discovery_answer_fuzz_short).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "net/discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvaro::net;
  // Most random bytes would fail the magic; the decoder behind it is what is
  // tried.
  constexpr std::string_view kMagic = "KELVARO!2";
  std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
  bytes.insert(bytes.end(), data, data + size);
  const auto info = DecodeAnswer(bytes);
  if (!info) return 0;
  const auto clean = [](const std::string& s) { return CleanText(s) == s; };
  bool ok = clean(info->sessionName) && clean(info->hostName) && clean(info->version);
  for (const auto& seat : info->freeSeats) ok = ok && clean(seat);
  const auto again = EncodeAnswer(*info);
  ok = ok && again.size() <= EncodeQuery().size() && DecodeAnswer(again) == info;
  if (!ok) std::abort();
  return 0;
}

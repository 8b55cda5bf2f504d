// Feeds arbitrary bytes to the image-list and bitmap readers. Build and run:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc \
//     fuzz/image_list_fuzz.cpp src/platform/bitmap.cpp src/platform/image_list_file.cpp \
//     -o build/image_list_fuzz && build/image_list_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/errors.h"
#include "platform/image_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    kelvaro::ReadImageListFile(bytes);
  } catch (const kelvaro::GameError&) {
  }
  try {
    kelvaro::ReadDib(bytes);
  } catch (const kelvaro::GameError&) {
  }
  return 0;
}

// Feeds arbitrary bytes to the AVI reader: open, every picture converted, the
// sound track decoded. Built and run briefly by CTest when clang++ is there;
// a longer run by hand:
//   build/fuzz/video_file_fuzz -max_total_time=600 build/fuzz/video_corpus
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/errors.h"
#include "platform/video_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto video =
        kelvaro::VideoFile::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz");
    std::vector<std::uint16_t> pixels(64 * 48);
    for (int i = 0; i < 200 && video->NextFrame(); ++i) {
      video->KeepFrame();
      video->ConvertKept(pixels.data(), 64, 48, 64);
    }
    video->DecodeSound(22050, 2);
  } catch (const kelvaro::GameError&) {
  }
  return 0;
}

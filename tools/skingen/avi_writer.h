// Writes an AVI video into memory with FFmpeg's encoders: MPEG-4 part 2
// pictures and IMA ADPCM mono sound, the same bytes on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas.h"

namespace kelvaro::skingen {

class AviWriter {
 public:
  // `quality` is MPEG-4's quantiser, 2 (best) to 31.
  AviWriter(int width, int height, int fps, int sampleRate, int quality);
  ~AviWriter();
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  // One picture of the canvas's size, then the sound that plays along with it.
  void AddFrame(const Canvas& picture);
  void AddSound(const std::vector<std::int16_t>& mono);
  // Flushes the encoders and returns the whole file.
  std::vector<std::uint8_t> Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvaro::skingen

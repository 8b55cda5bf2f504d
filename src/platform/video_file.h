// Reading an AVI video with FFmpeg: its pictures one at a time at their own
// times, each converted on request to 16-bit pixels of any size, and its
// sound track decoded whole. The file is outside input: a damaged one gives a
// GameError, or ends early, and never more.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/video_stream.h"

namespace kelvaro {

// Larger files are refused before they are read.
inline constexpr std::uintmax_t kMaxVideoFileBytes = 256u << 20;
// A picture larger than this either way is refused.
inline constexpr int kMaxVideoSide = 4096;
// A sound track is cut after this many seconds.
inline constexpr int kMaxSoundSeconds = 600;

class VideoFile final : public VideoStream {
 public:
  // Throws GameError naming the file when it cannot be read or is no AVI
  // with a picture track FFmpeg can decode.
  static std::unique_ptr<VideoFile> Open(const std::filesystem::path& file);
  static std::unique_ptr<VideoFile> FromBytes(std::vector<std::uint8_t> bytes,
                                              const std::string& name);
  ~VideoFile() override;
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  int Width() const override;
  int Height() const override;
  // Length of the video in milliseconds, as the file states it (0 when it
  // states none).
  std::int64_t DurationMs() const override;
  double FrameRate() const override;
  bool HasSound() const override;

  // Decodes the next picture; false at the end of the pictures (or where the
  // data stops making sense).
  bool NextFrame() override;
  // The current picture's time in milliseconds from the first picture, from
  // its best-effort timestamp.
  std::int64_t FrameTime() const override { return frameTime_; }
  // Holds on to the current picture, so the next can be decoded before this
  // one is converted.
  void KeepFrame() override;
  // Converts the kept picture into `height` rows of `width` RGB565 pixels,
  // scaled to that size; rows are `stride` pixels apart. False when no picture
  // is kept or it cannot be converted.
  bool ConvertKept(std::uint16_t* pixels, int width, int height, int stride) override;

  // The whole sound track as interleaved signed 16-bit samples of `channels`
  // channels at `rate` Hz; empty without a sound track or when it cannot be
  // decoded.
  std::vector<std::int16_t> DecodeSound(int rate, int channels) const override;

 private:
  struct Impl;
  explicit VideoFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::int64_t frameTime_ = 0;
};

// Opens a video decoded in this process (the tools, the tests and the video
// decoder program; the game asks that program, see video_process.h).
std::unique_ptr<VideoStream> OpenVideoHere(const std::filesystem::path& file);

}  // namespace kelvaro

// A video as the player reads it: its pictures one at a time at their own
// times, each converted on request to 16-bit pixels, and its sound track
// decoded whole. VideoFile decodes in this process; the game itself has its
// videos decoded by a program of their own (video_process.h), so the video
// libraries never load into the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kelvaro {

class VideoStream {
 public:
  virtual ~VideoStream() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Length of the video in milliseconds, as the file states it (0 when it
  // states none).
  virtual std::int64_t DurationMs() const = 0;
  virtual double FrameRate() const = 0;
  virtual bool HasSound() const = 0;

  // Decodes the next picture; false at the end of the pictures (or where the
  // data stops making sense).
  virtual bool NextFrame() = 0;
  // The current picture's time in milliseconds from the first picture.
  virtual std::int64_t FrameTime() const = 0;
  // Holds on to the current picture, so the next can be decoded before this
  // one is converted.
  virtual void KeepFrame() = 0;
  // Converts the kept picture into `height` rows of `width` RGB565 pixels,
  // scaled to that size; rows are `stride` pixels apart. False when no picture
  // is kept or it cannot be converted.
  virtual bool ConvertKept(std::uint16_t* pixels, int width, int height, int stride) = 0;
  // The whole sound track as interleaved signed 16-bit samples of `channels`
  // channels at `rate` Hz; empty without a sound track or when it cannot be
  // decoded.
  virtual std::vector<std::int16_t> DecodeSound(int rate, int channels) const = 0;
};

// Opens a video file for playing. Throws GameError naming the file when it
// cannot be read or is no video that can be decoded.
using VideoOpener = std::function<std::unique_ptr<VideoStream>(const std::filesystem::path& file)>;

}  // namespace kelvaro

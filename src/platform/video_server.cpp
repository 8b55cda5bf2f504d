/*
 * Answers one peer's requests for a single video over a socket, in the order they come.
 * OpenRequested must succeed first; the loop in ServeVideo then works on the VideoFile it
 * returned, which carries the state from one request to the next. Replies have no framing, so
 * fields must go out in exactly the order and widths the other end reads.
 */
#include "platform/video_server.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/video_file.h"
#include "platform/video_protocol.h"

namespace kelvaro {

using namespace video_protocol;

namespace {

bool SendText(int fd, const std::string& text) {
  // A longer text is cut, not refused: 70000 bytes go out as the first 65536, since the reader
  // accepts no more.
  const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), kMaxText));
  return Send(fd, n) && SendAll(fd, text.data(), n);
}

std::unique_ptr<VideoFile> OpenRequested(int fd) {
  std::uint8_t op = 0;
  std::uint32_t n = 0;
  // The length is checked before it sizes the string, so a bad one cannot ask for gigabytes.
  if (!Receive(fd, op) || op != kOpen || !Receive(fd, n) || n > kMaxText) return nullptr;
  std::string path(n, '\0');
  if (!ReceiveAll(fd, path.data(), n)) return nullptr;
  try {
    std::unique_ptr<VideoFile> video = VideoFile::Open(path);
    const std::uint8_t ok = 1, sound = video->HasSound() ? 1 : 0;
    const std::int32_t w = video->Width(), h = video->Height();
    const std::int64_t ms = video->DurationMs();
    const double fps = video->FrameRate();
    if (Send(fd, ok) && Send(fd, w) && Send(fd, h) && Send(fd, ms) && Send(fd, fps) &&
        Send(fd, sound)) {
      return video;
    }
  } catch (const GameError& e) {
    const std::uint8_t ok = 0;
    if (Send(fd, ok)) SendText(fd, e.what());
  }
  return nullptr;
}

}  // namespace

int ServeVideo(int fd) {
  std::unique_ptr<VideoFile> video = OpenRequested(fd);
  if (!video) return 1;
  std::vector<std::uint16_t> pixels;
  std::uint8_t op = 0;
  while (Receive(fd, op)) {
    switch (op) {
      case kNext: {
        const std::uint8_t more = video->NextFrame() ? 1 : 0;
        // Sent even when there is no further picture: the reply has one fixed length.
        const std::int64_t t = video->FrameTime();
        if (!Send(fd, more) || !Send(fd, t)) return 0;
        break;
      }
      case kKeep:
        video->KeepFrame();
        break;
      case kConvert: {
        std::int32_t w = 0, h = 0;
        if (!Receive(fd, w) || !Receive(fd, h)) return 0;
        if (w <= 0 || h <= 0 || w > kMaxVideoSide || h > kMaxVideoSide) return 1;
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // A stride of w leaves no gaps between rows, so one buffer holds the whole reply: 320 x
        // 240 makes 153600 bytes.
        const std::uint8_t ok = video->ConvertKept(pixels.data(), w, h, w) ? 1 : 0;
        if (!Send(fd, ok)) return 0;
        if (ok && !SendAll(fd, pixels.data(), pixels.size() * sizeof(std::uint16_t))) return 0;
        break;
      }
      case kSound: {
        std::int32_t rate = 0, channels = 0;
        if (!Receive(fd, rate) || !Receive(fd, channels)) return 0;
        const std::vector<std::int16_t> samples = video->DecodeSound(rate, channels);
        const std::uint64_t n = samples.size();
        if (!Send(fd, n) || !SendAll(fd, samples.data(), n * sizeof(std::int16_t))) return 0;
        break;
      }
      default:
        return 1;
    }
  }
  return 0;
}

}  // namespace kelvaro

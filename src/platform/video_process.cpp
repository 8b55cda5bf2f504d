/*
 * Plays videos through a separate decoder process, one for each opened file, spoken to over a
 * socket pair. Start launches the process and sends the open request; the stream object then turns
 * each call into a request, followed by a reply where one is expected. Requests and replies carry
 * no markers to find one's place by, so both ends must read and write the same fields in the same
 * order. After a failed exchange gone_ stays set and the calls that would use the socket give up
 * at once.
 */
#include "platform/video_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/errors.h"
#include "platform/video_protocol.h"

extern char** environ;

namespace kelvaro {

using namespace video_protocol;

namespace {

namespace fs = std::filesystem;

// A video sound track is never longer than this many seconds, at any rate.
constexpr std::uint64_t kMaxSoundSeconds = 600;

class DecodedElsewhere final : public VideoStream {
 public:
  DecodedElsewhere(int fd, pid_t pid) : fd_(fd), pid_(pid) {}
  ~DecodedElsewhere() override {
    ::close(fd_);
    // Nothing to finish over there: the process may be mid-picture.
    ::kill(pid_, SIGKILL);
    // Waiting collects the killed process so that no zombie is left; a signal that interrupts the
    // wait only restarts it.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  DecodedElsewhere(const DecodedElsewhere&) = delete;
  DecodedElsewhere& operator=(const DecodedElsewhere&) = delete;

  // Asks for the file; false (with `error` set) when the decoder refuses it.
  bool Open(const fs::path& file, std::string& error) {
    const std::string path = file.string();
    const std::uint8_t op = kOpen;
    const auto n = static_cast<std::uint32_t>(path.size());
    std::uint8_t ok = 0;
    // The path goes over as its length and then its bytes, without a terminating zero. One that is
    // too long is refused before anything is sent.
    if (n > kMaxText || !Send(fd_, op) || !Send(fd_, n) || !SendAll(fd_, path.data(), n) ||
        !Receive(fd_, ok)) {
      error = "Cannot play the video " + path + ": the video decoder did not answer";
      return false;
    }
    if (!ok) {
      std::uint32_t len = 0;
      // A missing or oversized length counts as no message, and the general text below is used
      // instead.
      if (!Receive(fd_, len) || len > kMaxText) len = 0;
      error.assign(len, '\0');
      if (!ReceiveAll(fd_, error.data(), len) || error.empty()) {
        error = "Cannot play the video " + path;
      }
      return false;
    }
    std::int32_t w = 0, h = 0;
    std::uint8_t sound = 0;
    if (!Receive(fd_, w) || !Receive(fd_, h) || !Receive(fd_, durationMs_) ||
        !Receive(fd_, frameRate_) || !Receive(fd_, sound)) {
      error = "Cannot play the video " + path + ": the video decoder did not answer";
      return false;
    }
    width_ = w;
    height_ = h;
    sound_ = sound != 0;
    return true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::int64_t DurationMs() const override { return durationMs_; }
  double FrameRate() const override { return frameRate_; }
  bool HasSound() const override { return sound_; }
  std::int64_t FrameTime() const override { return frameTime_; }

  bool NextFrame() override {
    const std::uint8_t op = kNext;
    std::uint8_t more = 0;
    std::int64_t t = 0;
    // A decoder that went away ends the video where it is.
    if (gone_ || !Send(fd_, op) || !Receive(fd_, more) || !Receive(fd_, t)) {
      gone_ = true;
      return false;
    }
    // At the end of the pictures the time of the last one is left standing.
    if (more) frameTime_ = t;
    return more != 0;
  }

  // No reply is awaited. The socket keeps the order, so the decoder reads this before the
  // NextFrame request that follows.
  void KeepFrame() override {
    const std::uint8_t op = kKeep;
    if (!gone_ && !Send(fd_, op)) gone_ = true;
  }

  bool ConvertKept(std::uint16_t* pixels, int width, int height, int stride) override {
    // Bad sizes are turned down before anything is sent, so the connection stays usable.
    if (gone_ || width <= 0 || height <= 0 || stride < width) return false;
    const std::uint8_t op = kConvert;
    const std::int32_t w = width, h = height;
    std::uint8_t ok = 0;
    if (!Send(fd_, op) || !Send(fd_, w) || !Send(fd_, h) || !Receive(fd_, ok)) {
      gone_ = true;
      return false;
    }
    // A refusal is read as having no pixels after it, so the next request can follow directly.
    if (!ok) return false;
    // Rows arrive packed and are spread out by stride here. If the decoder fails midway, the rows
    // already received stay in the caller's buffer.
    for (int y = 0; y < height; ++y) {
      if (!ReceiveAll(fd_, pixels + static_cast<std::ptrdiff_t>(y) * stride,
                      static_cast<std::size_t>(width) * sizeof(std::uint16_t))) {
        gone_ = true;
        return false;
      }
    }
    return true;
  }

  std::vector<std::int16_t> DecodeSound(int rate, int channels) const override {
    std::vector<std::int16_t> samples;
    if (gone_ || rate <= 0 || channels <= 0) return samples;
    const std::uint8_t op = kSound;
    const std::int32_t r = rate, c = channels;
    std::uint64_t n = 0;
    // The count covers all channels together: 48000 Hz stereo allows 600 * 48000 * 2 = 57600000
    // samples. It is checked before memory is set aside for it, and a larger one ends the use of
    // this decoder.
    if (!Send(fd_, op) || !Send(fd_, r) || !Send(fd_, c) || !Receive(fd_, n) ||
        n > kMaxSoundSeconds * static_cast<std::uint64_t>(rate) *
                static_cast<std::uint64_t>(channels)) {
      gone_ = true;
      return samples;
    }
    samples.resize(static_cast<std::size_t>(n));
    if (!ReceiveAll(fd_, samples.data(), samples.size() * sizeof(std::int16_t))) {
      gone_ = true;
      samples.clear();
    }
    return samples;
  }

 private:
  int fd_;
  pid_t pid_;
  // Set once the socket fails or a reply makes no sense, and never cleared, since the place in the
  // byte stream is then lost. It is mutable because DecodeSound is const.
  mutable bool gone_ = false;
  int width_ = 0;
  int height_ = 0;
  std::int64_t durationMs_ = 0;
  double frameRate_ = 25;
  bool sound_ = false;
  std::int64_t frameTime_ = 0;
};

std::unique_ptr<VideoStream> Start(const fs::path& decoder, const fs::path& file) {
  int sv[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile. The duplicate made on
  // descriptor 0 does not inherit the flag and stays open in the decoder.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    throw GameError("Cannot play the video " + file.string() + ": no socket for the decoder");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The decoder talks on its standard input, which is its end of the pair;
  // it keeps the game's standard error for its own complaints.
  posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
  // The actions run in the order they are added: the socket must be on descriptor 0 before
  // everything from 3 up is closed.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  char* const argv[] = {const_cast<char*>(decoder.c_str()), nullptr};
  const int r = ::posix_spawn(&pid, decoder.c_str(), &actions, nullptr, argv, environ);
  // The decoder's end is then closed on this side too; otherwise a read would wait forever after
  // the decoder exits, instead of seeing the end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(sv[1]);
  if (r != 0) {
    ::close(sv[0]);
    throw GameError("Cannot play the video " + file.string() + ": cannot start " +
                    decoder.string());
  }
  // From here the object owns the socket and the process, so the throw below also ends the
  // decoder.
  auto video = std::make_unique<DecodedElsewhere>(sv[0], pid);
  std::string error;
  if (!video->Open(file, error)) throw GameError(error);
  return video;
}

}  // namespace

fs::path VideoDecoderFor(const fs::path& programFolder) {
  const fs::path beside = programFolder / "kelvaro-video";
  const fs::path installed = programFolder / ".." / "libexec" / "kelvaro" / "kelvaro-video";
  std::error_code ec;
  // The installed path is taken only when nothing lies beside the program: /opt/bin leads to
  // /opt/libexec/kelvaro/kelvaro-video. With neither present the first path is returned, and the
  // failure shows when a video is opened.
  if (!fs::exists(beside, ec) && fs::exists(installed, ec)) return installed.lexically_normal();
  return beside;
}

VideoOpener DecoderProcess(fs::path decoder) {
  return [decoder = std::move(decoder)](const fs::path& file) { return Start(decoder, file); };
}

VideoOpener DecoderOfThisProgram() {
  std::error_code ec;
  // If the link cannot be read, the current folder stands in for the program's own.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return DecoderProcess(VideoDecoderFor(ec ? fs::current_path(ec) : exe.parent_path()));
}

}  // namespace kelvaro

/*
 * Plays a video stream into a picture buffer of the window's size, driven by the times its caller
 * passes in. Play opens the stream, decodes one picture ahead, works out where pictures lie in the
 * window and starts the sound. Advance then converts what has come due, and DrawOver copies the
 * buffer onto a frame. A non-null file_ means playing; Finish clears it, both on Stop and at the
 * natural end.
 */
#include "platform/video_player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "platform/video_process.h"

namespace kelvaro {

VideoPlayer::VideoPlayer(Rect window, Fit fit, SoundTrack track, Audio* audio, VideoOpener open)
    : fit_(fit), track_(track), audio_(audio), open_(std::move(open)) {
  if (!open_) open_ = DecoderOfThisProgram();
  SetWindow(window);
}

VideoPlayer::~VideoPlayer() {
  // The track is stopped only while a video is playing, and OnStopped is not called from here.
  if (file_ && audio_) audio_->StopTrack(track_);
}

void VideoPlayer::SetWindow(Rect window) {
  window_ = window;
  // Without a buffer there is nothing to resize: DrawOver paints such a window black.
  if (!picture_.empty()) NewPicture();
}

void VideoPlayer::NewPicture() {
  picture_.assign(static_cast<std::size_t>(std::max(0, window_.Width())) *
                      static_cast<std::size_t>(std::max(0, window_.Height())),
                  0);
}

bool VideoPlayer::Contains(int x, int y) const {
  return x >= window_.Left && x < window_.Right && y >= window_.Top && y < window_.Bottom;
}

bool VideoPlayer::Play(const std::filesystem::path& file, std::uint64_t now) {
  Stop();
  std::unique_ptr<VideoStream> video;
  try {
    video = open_(file);
  } catch (const GameError& e) {
    std::fprintf(stderr, "kelvaro: %s\n", e.what());
    return false;
  }
  if (!video->NextFrame()) {
    std::fprintf(stderr, "kelvaro: the video %s has no picture that can be shown\n",
                 file.string().c_str());
    return false;
  }
  file_ = std::move(video);
  path_ = file;
  pending_ = true;
  start_ = now;
  // How long the last picture stays up, in whole milliseconds: 25 pictures a second give 40, 30
  // give 33.
  periodMs_ =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(1000.0 / file_->FrameRate()), 1, 1000);
  endMs_ = 0;
  framesShown_ = 0;
  NewPicture();
  const int w = window_.Width(), h = window_.Height();
  if (fit_ == Fit::Fill) {
    videoRect_ = {0, 0, w, h};
  } else if (fit_ == Fit::Keep && file_->Width() > 0 && file_->Height() > 0) {
    // Compared without rounding: w / vw against h / vh.
    const long long vw = file_->Width(), vh = file_->Height();
    int fw = w, fh = h;
    // A 320x180 video in a 640x480 window compares 115200 with 153600, so the width fills and the
    // height becomes 640 * 180 / 320 = 360, leaving bars of 60 rows.
    if (w * vh > h * vw) {
      fw = static_cast<int>(h * vw / vh);
    } else {
      fh = static_cast<int>(w * vh / vw);
    }
    videoRect_ = Bounds((w - fw) / 2, (h - fh) / 2, std::max(fw, 1), std::max(fh, 1));
  } else {
    const int vw = std::min(file_->Width(), w), vh = std::min(file_->Height(), h);
    videoRect_ = Bounds((w - vw) / 2, (h - vh) / 2, vw, vh);
  }
  if (audio_ && !audio_->Silent() && file_->HasSound()) {
    audio_->PlayTrack(track_, file_->DecodeSound(audio_->Rate(), audio_->Channels()));
  }
  if (OnStarted) OnStarted();
  // OnStarted may have stopped the video, so file_ is tested again.
  if (file_) Advance(now);
  return true;
}

void VideoPlayer::Stop() {
  if (!file_) return;
  Finish();
}

void VideoPlayer::Finish() {
  file_.reset();
  pending_ = false;
  if (audio_) audio_->StopTrack(track_);
  // The handler may start another video at once. That is why file_ is already empty before the
  // call and is tested again after it, so the new video keeps its buffer.
  if (OnStopped) OnStopped();
  // A hidden window's last picture is never seen again: the next video
  // starts from black.
  if (!file_ && !Visible) std::vector<Pixel>().swap(picture_);
}

bool VideoPlayer::Advance(std::uint64_t now) {
  if (!file_) return false;
  const auto elapsed = static_cast<std::int64_t>(now > start_ ? now - start_ : 0);
  bool due = false;
  // Pictures that fell behind are decoded but only the last is converted.
  while (pending_ && file_->FrameTime() <= elapsed) {
    // The picture must be kept before NextFrame replaces it. With several due, each one overwrites
    // the kept one, so the latest wins.
    file_->KeepFrame();
    due = true;
    endMs_ = file_->FrameTime() + periodMs_;
    pending_ = file_->NextFrame();
  }
  bool changed = false;
  if (due) {
    const int w = window_.Width();
    const int vw = file_->Width(), vh = file_->Height();
    if (fit_ != Fit::Centre || (vw <= videoRect_.Width() && vh <= videoRect_.Height())) {
      changed = file_->ConvertKept(picture_.data() + videoRect_.Top * w + videoRect_.Left,
                                   videoRect_.Width(), videoRect_.Height(), w);
    } else {
      // Larger than the window: the middle of the picture, unscaled.
      std::vector<Pixel> whole(static_cast<std::size_t>(vw) * vh);
      changed = file_->ConvertKept(whole.data(), vw, vh, vw);
      // The same amount is cut from both sides: a video 800 wide in a window 640 wide starts at
      // column 80.
      const int x0 = (vw - videoRect_.Width()) / 2, y0 = (vh - videoRect_.Height()) / 2;
      for (int y = 0; changed && y < videoRect_.Height(); ++y) {
        std::memcpy(picture_.data() + (videoRect_.Top + y) * w + videoRect_.Left,
                    whole.data() + (y0 + y) * vw + x0, videoRect_.Width() * sizeof(Pixel));
      }
    }
    if (changed) ++framesShown_;
  }
  // The last picture stays for its full period: shown at 960 with a period of 40, it ends the
  // video at 1000.
  if (!pending_ && elapsed >= endMs_) Finish();
  return changed;
}

std::optional<std::uint64_t> VideoPlayer::NextWake() const {
  if (!file_) return std::nullopt;
  const std::int64_t at = pending_ ? file_->FrameTime() : endMs_;
  return start_ + static_cast<std::uint64_t>(std::max<std::int64_t>(at, 0));
}

void VideoPlayer::DrawOver(Surface& frame) const {
  if (!Visible) return;
  const Rect r = frame.Clip(window_);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  frame.DrawingOpaque(r);
  if (picture_.empty()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      std::fill(frame.DrawRow(y) + r.Left, frame.DrawRow(y) + r.Right, Pixel{0});
    }
    return;
  }
  const int w = window_.Width();
  for (int y = r.Top; y < r.Bottom; ++y) {
    // The clipped rectangle is in frame coordinates, so the window's corner is subtracted to find
    // the place in the buffer.
    std::memcpy(frame.DrawRow(y) + r.Left,
                picture_.data() + (y - window_.Top) * w + (r.Left - window_.Left),
                static_cast<std::size_t>(r.Width()) * sizeof(Pixel));
  }
}

}  // namespace kelvaro

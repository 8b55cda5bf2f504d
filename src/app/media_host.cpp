/*
 * Runs the two video windows and the click sound for the application, and picks the pointer shown
 * over them. The app's calls start, stop or show a video; the players' callbacks pass the intro's
 * start and end to the attached App, while the end of the land video is dealt with here. The
 * window loop has to call Advance and wake by the time NextWake gives.
 */
#include "app/media_host.h"

#include <algorithm>

namespace kelvaro {

MediaHost::MediaHost(std::function<std::uint64_t()> clock, VideoOpener open)
    : intro(Bounds(0, 0, kScreenWidth, kScreenHeight), VideoPlayer::Fit::Keep, SoundTrack::Intro,
            &audio, open),
      land(kLandVideoWindow, VideoPlayer::Fit::Fill, SoundTrack::Land, &audio, open),
      clock_(std::move(clock)) {
  intro.OnStarted = [this] {
    if (app_) app_->IntroVideoStarted();
  };
  intro.OnStopped = [this] {
    // The intro window is not hidden here; that takes a ShowIntroPlayer(false).
    if (app_) app_->IntroVideoEnded();
  };
  land.OnStopped = [this] {
    land.Visible = false;
    UpdateCursor();
    layer.Refresh();
  };
}

MediaHost::~MediaHost() {
  // The windows go quietly with the program.
  intro.OnStopped = nullptr;
  // Cleared before the stops: in Run the App is destroyed before this host, so a handler running
  // now could reach a dangling app_.
  land.OnStopped = nullptr;
  intro.Stop();
  land.Stop();
}

void MediaHost::SetCursor(CursorKind kind) {
  wanted_ = kind;
  UpdateCursor();
}

void MediaHost::UpdateCursor() {
  CursorKind kind = wanted_;
  if (intro.Visible) {
    kind = CursorKind::Hidden;
  } else if (land.Visible && land.Contains(pointerX_, pointerY_)) {
    kind = CursorKind::Hand;
  }
  if (ApplyCursor) ApplyCursor(kind);
}

void MediaHost::ShowIntroPlayer(bool show) {
  if (intro.Visible == show) return;
  intro.Visible = show;
  UpdateCursor();
  layer.Refresh();
}

bool MediaHost::PlayIntroVideo(const std::filesystem::path& file) {
  intro.SetWindow(Bounds(0, 0, kScreenWidth, kScreenHeight));
  if (!intro.Play(file, clock_())) return false;
  intro.Visible = true;
  UpdateCursor();
  layer.Refresh();
  return true;
}

void MediaHost::StopIntroVideo() {
  intro.Stop();
}

bool MediaHost::PlayLandVideo(const std::filesystem::path& file) {
  land.Stop();
  if (!land.Play(file, clock_())) return false;
  // Set after Stop and Play, since the OnStopped handler clears it.
  land.Visible = true;
  UpdateCursor();
  layer.Refresh();
  return true;
}

void MediaHost::StopLandVideo() {
  land.Stop();
}

VideoWindow MediaHost::VideoWindowAt(int x, int y) const {
  if (intro.Visible) return VideoWindow::Intro;  // it covers the whole surface
  if (land.Visible && land.Contains(x, y)) return VideoWindow::Land;
  return VideoWindow::None;
}

void MediaHost::OpenClickSound(const std::filesystem::path& file) {
  audio.OpenClick(file, "Sound\\button.wav");
}

void MediaHost::PlayClickSound() {
  audio.PlayClick();
}

void MediaHost::Advance(std::uint64_t now) {
  // Two separate calls, because intro.Advance(now) || land.Advance(now) would skip the land video
  // whenever the intro had a new picture.
  const bool a = intro.Advance(now);
  const bool b = land.Advance(now);
  if (a || b) layer.Refresh();
  // No sound for a while: the device rests (its thread would wake ~43 times
  // a second for nothing).
  audio.RestWhenQuiet(now);
}

std::optional<std::uint64_t> MediaHost::NextWake() const {
  const auto a = intro.NextWake(), b = land.NextWake();
  // The earlier one wins: 1200 and 1150 give 1150. With neither, the result is empty.
  if (a && b) return std::min(*a, *b);
  return a ? a : b;
}

void MediaHost::PointerAt(int x, int y) {
  // The pointer is worked out again just when a move crosses the land window's edge, as from (600,
  // 520) to (700, 520).
  const bool before = land.Visible && land.Contains(pointerX_, pointerY_);
  pointerX_ = x;
  pointerY_ = y;
  if (before != (land.Visible && land.Contains(x, y))) UpdateCursor();
}

}  // namespace kelvaro

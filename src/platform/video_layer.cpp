/*
 * Hands finished frames on to Screen, composing a copy first when a player is visible. Present
 * remembers the frame by pointer and Refresh works from it, so a window can change without a new
 * frame being drawn.
 */
#include "platform/video_layer.h"

namespace kelvaro {

bool VideoLayer::AnyVisible() const {
  for (const VideoPlayer* p : players_) {
    if (p->Visible) return true;
  }
  return false;
}

void VideoLayer::Present(const Surface& surface) {
  // A surface of another size is dropped, and last_ stays at the earlier frame.
  if (surface.Width() != kScreenWidth || surface.Height() != kScreenHeight) return;
  last_ = &surface;
  if (!AnyVisible()) {
    if (Screen) Screen->Present(surface);
    return;
  }
  Refresh();
}

void VideoLayer::Refresh() {
  if (last_ && !AnyVisible()) {
    // The windows went: the frame itself again, and no copy is kept.
    composed_.reset();
    if (Screen) Screen->Present(*last_);
    return;
  }
  if (!composed_) composed_ = std::make_unique<Surface>();
  if (!last_) {
    composed_->Fill(0);
  } else {
    composed_->Pixels() = last_->Pixels();
    composed_->KeepTextMarks = last_->KeepTextMarks;
    composed_->SetTextMarks(last_->TextMarks());
  }
  // Windows are drawn in list order, so where two overlap the later one covers the earlier.
  for (const VideoPlayer* p : players_) p->DrawOver(*composed_);
  if (Screen) Screen->Present(*composed_);
}

const Surface& VideoLayer::Shown() const {
  if (composed_) return *composed_;
  if (last_) return *last_;
  static const Surface kBlack = [] {
    Surface s;
    s.Fill(0);
    return s;
  }();
  return kBlack;
}

}  // namespace kelvaro

#include "platform/video_layer.h"

namespace kelvaro {

bool VideoLayer::AnyVisible() const {
  for (const VideoPlayer* p : players_) {
    if (p->Visible) return true;
  }
  return false;
}

void VideoLayer::Present(const Surface& surface) {
  if (surface.Width() != kScreenWidth || surface.Height() != kScreenHeight) return;
  last_ = &surface;
  if (!AnyVisible()) {
    if (Screen) Screen->Present(surface);
    return;
  }
  Refresh();
}

void VideoLayer::Refresh() {
  if (!last_) {
    composed_.Fill(0);
  } else {
    composed_.Pixels() = last_->Pixels();
  }
  for (const VideoPlayer* p : players_) p->DrawOver(composed_);
  if (Screen) Screen->Present(composed_);
}

}  // namespace kelvaro

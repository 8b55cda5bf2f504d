// The video windows over the finished frames: a Presenter between the
// surface (with its controls) and the window. With no video window shown it
// passes frames through untouched; with one it lays the window over a copy.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/surface.h"
#include "platform/video_player.h"

namespace kelvaro {

class VideoLayer : public Presenter {
 public:
  VideoLayer(std::initializer_list<VideoPlayer*> players) : players_(players) {}

  Presenter* Screen = nullptr;

  void Present(const Surface& surface) override;
  // Shows the last frame again under the windows as they are now (a new
  // picture, a window shown or hidden) while nothing else draws.
  void Refresh();
  // The last frame with the windows laid over it (while one is shown; the
  // frame itself while none is).
  const Surface& Shown() const;

 private:
  bool AnyVisible() const;

  std::vector<VideoPlayer*> players_;
  // The frame last handed in; it lives as long as the game and holds a whole
  // frame between events, so it is not copied.
  const Surface* last_ = nullptr;
  // The copy the windows are laid over; it exists only while one is shown.
  std::unique_ptr<Surface> composed_;
};

}  // namespace kelvaro

// A video window laid over the drawing surface: it plays one AVI file once,
// from its first picture to its last, each picture at its own time and
// converted once to the surface's pixels, with the file's sound track. Time
// comes from outside (the window loop's clock, or a test's), so nothing here
// sleeps or reads a clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio.h"
#include "platform/surface.h"
#include "platform/video_stream.h"

namespace kelvaro {

class VideoPlayer {
 public:
  // Centre: the picture unscaled in the middle of a black window (cut when
  // larger). Fill: the picture scaled to the window. Keep: scaled as large as
  // the window holds with its shape kept, in the middle (black bars).
  enum class Fit { Centre, Fill, Keep };

  // `open` reads the files; without one, the game's video decoder program
  // beside this program does.
  VideoPlayer(Rect window, Fit fit, SoundTrack track, Audio* audio = nullptr,
              VideoOpener open = nullptr);
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Loads the file and starts it at `now` (milliseconds): the started event,
  // then the first picture. A file that cannot be read plays nothing: one
  // line on stderr and false.
  bool Play(const std::filesystem::path& file, std::uint64_t now);
  // Stops; the stopped event follows when it was playing.
  void Stop();
  bool Playing() const { return file_ != nullptr; }
  // The file last started.
  const std::filesystem::path& File() const { return path_; }

  // Shown windows are laid over every frame, playing or not.
  bool Visible = false;
  Rect Window() const { return window_; }
  void SetWindow(Rect window);
  bool Contains(int x, int y) const;

  // Takes the pictures due by `now`, converting only the last of them; at the
  // end of the pictures the video stops. True when the window's picture
  // changed.
  bool Advance(std::uint64_t now);
  // When Advance has work next.
  std::optional<std::uint64_t> NextWake() const;

  // Lays the window over a frame.
  void DrawOver(Surface& frame) const;
  // The window's own picture (black where the video does not reach). It is
  // kept from the start of a video until the window is hidden after it
  // stopped; a shown window without one is black.
  const std::vector<Pixel>& Picture() const { return picture_; }
  int FramesShown() const { return framesShown_; }

  std::function<void()> OnStarted;
  std::function<void()> OnStopped;

 private:
  void Finish();
  // A black picture the size of the window.
  void NewPicture();

  Rect window_;
  Fit fit_;
  SoundTrack track_;
  Audio* audio_;
  VideoOpener open_;
  std::unique_ptr<VideoStream> file_;
  std::filesystem::path path_;
  std::uint64_t start_ = 0;
  bool pending_ = false;  // a decoded picture waits for its time
  std::int64_t endMs_ = 0;
  std::int64_t periodMs_ = 40;
  std::vector<Pixel> picture_;
  Rect videoRect_;  // where the picture lies inside the window
  int framesShown_ = 0;
};

}  // namespace kelvaro

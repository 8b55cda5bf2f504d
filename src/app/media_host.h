// The window side of the videos and the sound: the full-screen intro window
// (DCAVI), the land video window over the board (DCAVI2), the click sound,
// and the pointer over the video windows. The window loop gives it time and
// pointer moves; tests give it a clock of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/app.h"
#include "platform/audio.h"
#include "platform/video_layer.h"
#include "platform/video_player.h"

namespace kelvaro {

// Where the land video window stands, and its size.
inline constexpr Rect kLandVideoWindow{642, 501, 642 + 149, 501 + 86};

class MediaHost : public AppHost {
 public:
  // `open` reads the video files (by default the game's video decoder
  // program does).
  explicit MediaHost(std::function<std::uint64_t()> clock, VideoOpener open = nullptr);
  ~MediaHost() override;

  // The application that receives the video windows' events.
  void Attach(App* app) { app_ = app; }
  // Sets the window's pointer.
  std::function<void(CursorKind)> ApplyCursor;

  // AppHost.
  void SetCursor(CursorKind kind) override;
  void ShowIntroPlayer(bool show) override;
  bool PlayIntroVideo(const std::filesystem::path& file) override;
  void StopIntroVideo() override;
  bool PlayLandVideo(const std::filesystem::path& file) override;
  void StopLandVideo() override;
  VideoWindow VideoWindowAt(int x, int y) const override;
  void OpenClickSound(const std::filesystem::path& file) override;
  void PlayClickSound() override;

  // Takes the pictures due by `now` and shows them.
  void Advance(std::uint64_t now);
  std::optional<std::uint64_t> NextWake() const;
  // The pointer moved to this point of the surface.
  void PointerAt(int x, int y);

  Audio audio;
  VideoPlayer intro;
  VideoPlayer land;
  // Frames pass it on their way to the window.
  VideoLayer layer{&intro, &land};

 private:
  void UpdateCursor();

  std::function<std::uint64_t()> clock_;
  App* app_ = nullptr;
  CursorKind wanted_ = CursorKind::Hand;
  int pointerX_ = -1;
  int pointerY_ = -1;
};

}  // namespace kelvaro

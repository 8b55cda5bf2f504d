// What the rules need from the world outside the game state: the window, the
// sound and video, the network. Headless code uses the do-nothing Shell.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvaro {

enum class CursorKind { Arrow, Hand, Hidden, Hourglass };

class Shell {
 public:
  virtual ~Shell() = default;
  // Draw the board now (between frame ticks, e.g. after each step of a walk).
  virtual void RedrawBoard() {}
  // The buyer's instance plays the land video of the square just bought.
  virtual void PlayLandVideo(int /*square*/) {}
  virtual void SetCursor(CursorKind /*kind*/) {}
  // Lockstep send: the command goes to every instance, this one included.
  virtual void SendCommand(std::string_view /*text*/) {}
  // The trade offer changed: a land joined side 1 (own) or 2 (partner), so the
  // screen can start its glide; or a side was emptied.
  virtual void TradeLandAdded(int /*side*/, int /*square*/) {}
  virtual void TradeLandsCleared(int /*side*/) {}
  // The per-frame routine of a screen other than the board (menus, trade and
  // build screens, options, the intro): the window draws and runs it.
  virtual void ScreenRoutine(std::uint8_t /*screenState*/) {}
};

// The shell of headless games: every request is a no-op.
inline Shell& NullShell() {
  static Shell shell;
  return shell;
}

}  // namespace kelvaro

// What the rules tell the world outside the game state while they apply a
// command: the squares a token walks over (the screen shows the walk as a
// picture after the rules have already decided it), the trade offer's lands
// (the screen glides their pictures). The rules never ask the world anything
// back. Headless code uses the do-nothing Shell.
#pragma once

namespace kelvaro {

class Shell {
 public:
  virtual ~Shell() = default;
  // The token of `player` walked from square `from` to `to`, forwards over
  // the board or `backwards` (one call a walk; the ship's walk to hospital
  // is a walk of its own).
  virtual void TokenWalked(int /*player*/, int /*from*/, int /*to*/, bool /*backwards*/) {}
  // The trade offer changed: a land joined side 1 (own) or 2 (partner), so the
  // screen can start its glide; or a side was emptied.
  virtual void TradeLandAdded(int /*side*/, int /*square*/) {}
  virtual void TradeLandsCleared(int /*side*/) {}
};

// The shell of headless games: every request is a no-op.
inline Shell& NullShell() {
  static Shell shell;
  return shell;
}

}  // namespace kelvaro

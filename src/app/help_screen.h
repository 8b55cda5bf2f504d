// F1: the rules in short and the keys, drawn by the game over the frozen
// screen until a click or a key sends it away.
#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace kelvaro {

// The text the help screen shows: How to play, then the keys.
const char* HelpText();

class HelpScreen {
 public:
  void Show(const Surface& screen);
  void Hide() { shown_ = false; }
  bool Shown() const { return shown_; }
  void Draw(Surface& s);

 private:
  bool shown_ = false;
  std::vector<Pixel> backdrop_;
};

}  // namespace kelvaro

// The standard error box, drawn by the game over the frozen screen: a title,
// the message and an OK button. Errors that come while one is shown wait
// their turn.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace kelvaro {

class ErrorBox {
 public:
  enum class Result { None, Dismissed, CloseProgram };

  // The message as the box shows it: with a closing full stop.
  static std::string Displayed(std::string_view message);

  void Push(const std::string& message, bool closeAfter, const Surface& screen);
  bool Shown() const { return !queue_.empty(); }
  const std::string& Message() const { return queue_.front().message; }

  // The screen as it was, the box over it, then the frame is presented.
  void Draw(Surface& s, int mouseX, int mouseY);
  Result Click(int x, int y);
  Result Acknowledge();
  Rect OkButton() const { return ok_; }

 private:
  struct Entry {
    std::string message;
    bool closeAfter = false;
  };
  void Layout(Surface& s);

  std::deque<Entry> queue_;
  std::vector<Pixel> backdrop_;
  std::vector<std::string> lines_;
  Rect box_{};
  Rect ok_{};
  int lineHeight_ = 16;
  bool laidOut_ = false;
};

}  // namespace kelvaro

// The standard error box, drawn by the game over the frozen screen: a title,
// the message and an OK button, or OK and Cancel when it asks a question.
// Messages that come while one is shown wait their turn. It is drawn as the
// game's own panels are, dark glass with a coloured frame, with the skin's
// OK and Cancel buttons once the skin is loaded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image_list.h"
#include "platform/surface.h"

namespace kelvaro {

// The skin's part in the box: its buttons (normal and highlighted; empty
// pictures are drawn by the box itself) and its frame colour.
struct BoxStyle {
  const ImageItem* ok = nullptr;
  const ImageItem* okHot = nullptr;
  const ImageItem* cancel = nullptr;
  const ImageItem* cancelHot = nullptr;
  TColor frame = 0xFFC639;  // the space skin's light blue
};

class ErrorBox {
 public:
  enum class Result { None, Dismissed, CloseProgram };

  // Taken at the next layout (a box already laid out keeps its buttons).
  void SetStyle(const BoxStyle& style) { style_ = style; }

  // The message as the box shows it: with a closing full stop, and every byte
  // that is no printable text (control bytes, broken UTF-8) shown as '?'.
  static std::string Displayed(std::string_view message);

  void Push(const std::string& message, bool closeAfter, const Surface& screen);
  // A question: OK runs `onOk` once the box is gone, Cancel only closes it.
  void PushQuestion(const std::string& question, std::function<void()> onOk, const Surface& screen);
  bool Shown() const { return !queue_.empty(); }
  const std::string& Message() const { return queue_.front().message; }

  // The screen as it was, the box over it, then the frame is presented.
  void Draw(Surface& s, int mouseX, int mouseY);
  Result Click(int x, int y);
  // Enter: the OK button.
  Result Acknowledge();
  // Escape: Cancel on a question, OK otherwise.
  Result Dismiss();
  Rect OkButton() const { return ok_; }
  // Empty unless the box asks a question.
  Rect CancelButton() const { return cancel_; }
  bool Asking() const { return Shown() && queue_.front().question; }
  // What the OK just pressed asked for; taken once.
  std::function<void()> TakeConfirmed() { return std::move(confirmed_); }

  // The lines a text is shown in, none wider than `width` pixels in type of
  // `sizePt` points.
  static std::vector<std::string> Wrap(Surface& s, const std::string& text, int width,
                                       int sizePt = 10);

 private:
  struct Entry {
    std::string message;
    bool closeAfter = false;
    bool question = false;
    std::function<void()> onOk;
  };
  void Layout(Surface& s);
  Result Close(bool ok);

  std::deque<Entry> queue_;
  std::vector<Pixel> backdrop_;
  std::vector<std::string> lines_;
  Rect box_{};
  Rect ok_{};
  Rect cancel_{};
  std::function<void()> confirmed_;
  BoxStyle style_;
  bool skinnedButtons_ = false;
  int buttonWidth_ = 0;
  int buttonHeight_ = 0;
  int lineHeight_ = 16;
  bool laidOut_ = false;
};

}  // namespace kelvaro

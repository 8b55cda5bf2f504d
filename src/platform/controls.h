// Small widgets laid over the game surface where text is typed or picked:
// one-line edit boxes, text labels and panels with a background picture.
// They are painted on a copy of each finished frame, so no screen ever paints
// over them, and they can be shown again on their own while the frame timer
// stands still (the pointer over a panel stops it).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "platform/image_list.h"
#include "platform/surface.h"

namespace kelvaro {

class TextRenderer;

// The keys an edit box understands; typed characters arrive as text input.
enum class ControlKey { Backspace, Delete, Left, Right, Home, End, Enter, Other };

// Texts are laid out by their character height in pixels; the font takes
// points on a 96 dpi screen.
int PointsForPixels(int pixels);

class EditBox {
 public:
  Rect Bounds;
  std::size_t MaxLength = 0;  // characters; 0 means no limit
  std::size_t MaxBytes = 0;   // bytes of UTF-8, cut between characters; 0: none
  char PasswordChar = 0;      // when set, shown once for each character
  int FontPixels = 16;
  TColor FontColor = clWhite;
  TColor BrushColor = clBlack;
  bool Visible = true;
  bool Enabled = true;
  // Shown at (FullNoteX, FullNoteY), in yellow, while the box has the focus
  // and holds MaxLength characters: typing more does nothing, and says why.
  std::string FullNote;
  int FullNoteX = 0;
  int FullNoteY = 0;
  int FullNotePixels = 12;
  // Every change of the text, typed or set.
  std::function<void()> OnChange;
  std::function<void()> OnEnter;

  const std::string& Text() const { return text_; }
  // Cut to MaxLength; the caret goes to the end.
  void SetText(std::string_view text);
  // What the box shows: the text or its mask.
  std::string Shown() const;
  std::size_t Caret() const { return caret_; }  // in characters

  // Typing, at the caret. A disabled box takes nothing; the text stops at
  // MaxLength characters; control characters are dropped.
  void Insert(std::string_view utf8);
  // Editing and Enter; false when the key means nothing to the box.
  bool Key(ControlKey key);

  void Draw(Surface& s, TextRenderer* text, bool focused) const;

 private:
  void Changed();
  std::size_t ByteAt(std::size_t chars) const;

  std::string text_;
  std::size_t caret_ = 0;
};

// A text on a transparent background; it takes its hover colour while the
// pointer is over it, and its normal colour again as soon as the pointer is
// elsewhere.
class TextLabel {
 public:
  int X = 0;
  int Y = 0;
  std::string Text;
  int FontPixels = 11;
  TColor NormalColor = clWhite;
  TColor HoverColor = clYellow;
  TColor Color = clWhite;  // the colour shown now
  bool Visible = false;
  std::function<void()> OnClick;

  // The text's box (an empty text has none).
  Rect Bounds(TextRenderer* text) const;
  void Draw(Surface& s, TextRenderer* text) const;
};

class Panel {
 public:
  Rect Bounds;
  // Drawn at the panel's top-left corner; the panel's own colour (black)
  // shows where there is none.
  const ImageItem* Background = nullptr;
  // A picture over the whole panel that hides and blocks its children.
  const ImageItem* Cover = nullptr;
  bool CoverShown = false;
  bool Visible = false;
  // The pointer moved over the background (not over a child).
  std::function<void()> OnMouseMove;

  std::vector<TextLabel*> Labels;
  std::vector<EditBox*> Boxes;
};

class ControlLayer : public Presenter {
 public:
  // Where the frames with the controls on them go (the window).
  Presenter* Screen = nullptr;
  TextRenderer* Text = nullptr;
  // While set (an error box is up), frames pass through without the controls
  // and the controls take no events.
  bool Passthrough = false;

  Panel& AddPanel();
  // A box of a panel, or one lying on the surface itself.
  EditBox& AddEditBox(Panel* panel = nullptr);
  TextLabel& AddLabel(Panel& panel);

  // A finished frame: kept, and shown with the controls over it.
  void Present(const Surface& frame) override;
  // Shows the last frame again with the controls as they are now.
  void Refresh();
  const Surface& Composed() const { return composed_; }
  // Frames composed so far: one per frame handed in while a control shows,
  // and one per change of a control.
  int ComposeCount = 0;
  bool HasFrame() const { return haveFrame_; }

  // Visible boxes, labels and panels under the point (where the surface
  // gets no mouse events).
  bool Over(int x, int y) const;
  // The pointer moved: hover colours, the panel's handler. True when a
  // control was under it.
  bool MouseMove(int x, int y);
  // A click: focus moves to the box clicked, a label's click handler runs.
  // True when a control took the click.
  bool Click(int x, int y);
  // Keys and typed text go to the focused box; true when one took them.
  bool KeyDown(ControlKey key);
  bool TextInput(std::string_view utf8);

  EditBox* Focus() const;
  void SetFocus(EditBox* box) { focus_ = box; }

 private:
  struct BoxEntry {
    EditBox box;
    Panel* panel = nullptr;
  };
  bool Shown(const BoxEntry& e) const;
  // Every label but `except` back to its normal colour; true when one changed.
  bool UnhoverLabels(const TextLabel* except);
  bool BoxUsable(const BoxEntry& e) const;
  void Compose();

  std::deque<Panel> panels_;
  std::deque<BoxEntry> boxes_;
  std::deque<TextLabel> labels_;
  EditBox* focus_ = nullptr;
  // Copies of the last frame, made only while a control shows.
  Surface frame_{0, 0};
  Surface composed_{0, 0};
  bool haveFrame_ = false;
};

}  // namespace kelvaro

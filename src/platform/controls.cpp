/*
 * Lays edit boxes, labels and panels over a copy of each finished frame and routes pointer, key
 * and text events to them. Present stores the frame and runs Compose, which paints the controls on
 * a second copy and hands that to Screen. Event methods change focus, text or colours and then
 * call Refresh, which composes again from the stored frame. Carets and lengths count characters,
 * while the stored text is UTF-8 bytes, so edits convert between the two.
 */
#include "platform/controls.h"

#include <algorithm>
#include <cstring>

#include "platform/draw.h"
#include "platform/text.h"

namespace kelvaro {
namespace {

// Right and Bottom lie outside, so touching rectangles never share a point and an empty rectangle
// contains none.
bool Inside(const Rect& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Text without its box: the brush is black and black pixels are skipped, so
// the letters stand on whatever lies below (their soft edges darken a little).
void WriteClear(Surface& s, TextRenderer* text, int x, int y, std::string_view t, int pixels,
                TColor color) {
  if (!text || t.empty()) return;
  const TextImage& img = text->Render(t, PointsForPixels(pixels), color, clBlack);
  const Pixel none = PixelFromColor(clBlack);
  for (int dy = 0; dy < img.height; ++dy) {
    const int sy = y + dy;
    if (sy < 0 || sy >= s.Height()) continue;
    const Pixel* from = img.pixels.data() + static_cast<std::size_t>(dy) * img.width;
    for (int dx = 0; dx < img.width; ++dx) {
      const int sx = x + dx;
      if (sx < 0 || sx >= s.Width() || from[dx] == none) continue;
      s.Set(sx, sy, from[dx]);
    }
  }
}

}  // namespace

int PointsForPixels(int pixels) {
  // Adding 48, half the divisor, rounds to the nearest point: 14 pixels give (1008 + 48) / 96 =
  // 11. Tiny sizes are raised to 1.
  return std::max(1, (pixels * 72 + 48) / 96);
}

// --- EditBox ---

std::size_t EditBox::ByteAt(std::size_t chars) const {
  // The byte length of the first `chars` characters is the offset where the next character starts.
  return CutText(text_, chars).size();
}

void EditBox::Changed() {
  if (OnChange) OnChange();
}

void EditBox::SetText(std::string_view text) {
  // CutText takes 0 literally, so a limit of 0, meaning none, has to become npos first.
  const std::string_view cut = CutText(text, MaxLength ? MaxLength : std::string_view::npos,
                                       MaxBytes ? MaxBytes : std::string_view::npos);
  // The caret moves even when the text stays the same, but OnChange runs for a real difference
  // alone.
  caret_ = CharCount(cut);
  if (cut == text_) return;
  text_.assign(cut);
  Changed();
}

std::string EditBox::Shown() const {
  if (!PasswordChar) return text_;
  // One mask byte per character, not per byte of text, so Draw can use caret_ directly as an index
  // into the mask.
  return std::string(CharCount(text_), PasswordChar);
}

void EditBox::Insert(std::string_view utf8) {
  if (!Enabled || !Visible) return;
  std::string clean;
  for (char c : utf8) {
    // The cast matters where char is signed: bytes of multi-byte characters would be negative
    // there and be dropped as control characters.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  }
  if (MaxLength) {
    const std::size_t have = CharCount(text_);
    // With MaxLength 10 and 8 characters held, a paste of 5 is cut to 2. The comparison keeps the
    // unsigned subtraction from wrapping when the text is already over the limit.
    clean.assign(CutText(clean, have >= MaxLength ? 0 : MaxLength - have));
  }
  if (MaxBytes) {
    const std::size_t have = text_.size();
    clean.assign(CutText(clean, std::string_view::npos, have >= MaxBytes ? 0 : MaxBytes - have));
  }
  if (clean.empty()) return;
  text_.insert(ByteAt(caret_), clean);
  caret_ += CharCount(clean);
  Changed();
}

bool EditBox::Key(ControlKey key) {
  if (!Visible) return false;
  const std::size_t count = CharCount(text_);
  switch (key) {
    case ControlKey::Backspace:
      // An enabled box takes the key even with nothing to erase.
      if (!Enabled || caret_ == 0) return Enabled;
      // The two offsets span one whole character: in "aé" with the caret at 2 they are 1 and 3, so
      // both bytes of the é go. The caret is moved before Changed, so the handler sees text and
      // caret in step.
      text_.erase(ByteAt(caret_ - 1), ByteAt(caret_) - ByteAt(caret_ - 1));
      --caret_;
      Changed();
      return true;
    case ControlKey::Delete:
      if (!Enabled || caret_ >= count) return Enabled;
      text_.erase(ByteAt(caret_), ByteAt(caret_ + 1) - ByteAt(caret_));
      Changed();
      return true;
    case ControlKey::Left:
      if (caret_ > 0) --caret_;
      return true;
    case ControlKey::Right:
      if (caret_ < count) ++caret_;
      return true;
    case ControlKey::Home:
      caret_ = 0;
      return true;
    case ControlKey::End:
      caret_ = count;
      return true;
    case ControlKey::Enter:
      if (!Enabled || !OnEnter) return false;
      OnEnter();
      return true;
    case ControlKey::Other:
      break;
  }
  return false;
}

void EditBox::Draw(Surface& s, TextRenderer* text, bool focused) const {
  if (!Visible) return;
  s.FillRect(Bounds, PixelFromColor(BrushColor));
  // A disabled box shows its text greyed, as the window toolkit does.
  const TColor color = Enabled ? FontColor : clGray;
  const std::string shown = Shown();
  const int pt = PointsForPixels(FontPixels);
  int x = Bounds.Left + 2;
  const int lineHeight = text ? text->LineHeight(pt) : FontPixels;
  const int y = Bounds.Top + std::max(0, (Bounds.Height() - lineHeight) / 2);
  // Keep the caret in sight when the text is wider than the box.
  const std::string_view before =
      PasswordChar ? std::string_view(shown).substr(0, caret_) : CutText(shown, caret_);
  const int caretX = text ? text->TextWidth(before, pt) : 0;
  const int room = Bounds.Width() - 5;
  // Shifts the text left by the excess: in a box 100 wide, room is 95, so a caret at 120 moves the
  // text 25 pixels and lands at Left + 97.
  if (caretX > room) x -= caretX - room;
  if (text && !shown.empty()) {
    const TextImage& img = text->Render(shown, pt, color, BrushColor);
    for (int dy = 0; dy < img.height; ++dy) {
      const int sy = y + dy;
      // Clipped to the box as well as the surface, because shifted text starts left of the box.
      if (sy < Bounds.Top || sy >= Bounds.Bottom || sy < 0 || sy >= s.Height()) continue;
      for (int dx = 0; dx < img.width; ++dx) {
        const int sx = x + dx;
        if (sx < Bounds.Left || sx >= Bounds.Right || sx < 0 || sx >= s.Width()) continue;
        s.Set(sx, sy, img.pixels[static_cast<std::size_t>(dy) * img.width + dx]);
      }
    }
  }
  if (focused && Enabled) {
    // std::clamp needs its lower bound not above the upper one, so the box must be at least 3
    // pixels wide.
    const int cx = std::clamp(x + caretX, Bounds.Left + 1, Bounds.Right - 2);
    s.FillRect({cx, y + 1, cx + 1, std::min(y + lineHeight - 1, Bounds.Bottom - 1)},
               PixelFromColor(FontColor));
  }
  // Typing stops at MaxLength: the box says so while it has the focus.
  const bool full = (MaxLength > 0 && CharCount(text_) >= MaxLength) ||
                    (MaxBytes > 0 && text_.size() >= MaxBytes);
  if (focused && Enabled && !FullNote.empty() && full) {
    WriteClear(s, text, FullNoteX, FullNoteY, FullNote, FullNotePixels, clYellow);
  }
}

// --- TextLabel ---

Rect TextLabel::Bounds(TextRenderer* text) const {
  if (Text.empty()) return {};
  const int pt = PointsForPixels(FontPixels);
  // Without a renderer each character counts as a square of FontPixels: 5 characters at 11 make 55
  // by 11.
  const int w = text ? text->TextWidth(Text, pt) : static_cast<int>(CharCount(Text)) * FontPixels;
  const int h = text ? text->LineHeight(pt) : FontPixels;
  return {X, Y, X + w, Y + h};
}

void TextLabel::Draw(Surface& s, TextRenderer* text) const {
  if (Visible) WriteClear(s, text, X, Y, Text, FontPixels, Color);
}

// --- ControlLayer ---

Panel& ControlLayer::AddPanel() {
  // A deque leaves its elements in place when it grows at the end, so the references handed out
  // and the pointers kept in panels and focus_ stay valid.
  return panels_.emplace_back();
}

EditBox& ControlLayer::AddEditBox(Panel* panel) {
  BoxEntry& e = boxes_.emplace_back();
  e.panel = panel;
  // The layer owns the box. The panel's list serves hit tests, and the entry's back pointer lets
  // Shown follow the panel's state.
  if (panel) panel->Boxes.push_back(&e.box);
  return e.box;
}

TextLabel& ControlLayer::AddLabel(Panel& panel) {
  TextLabel& l = labels_.emplace_back();
  panel.Labels.push_back(&l);
  return l;
}

bool ControlLayer::Shown(const BoxEntry& e) const {
  return e.box.Visible && (!e.panel || (e.panel->Visible && !e.panel->CoverShown));
}

bool ControlLayer::BoxUsable(const BoxEntry& e) const {
  return Shown(e) && e.box.Enabled;
}

EditBox* ControlLayer::Focus() const {
  for (const BoxEntry& e : boxes_) {
    // focus_ is kept while its box is hidden or disabled, so the box has the focus again once it
    // is usable, unless focus moved meanwhile.
    if (&e.box == focus_) return BoxUsable(e) ? focus_ : nullptr;
  }
  return nullptr;
}

void ControlLayer::Present(const Surface& frame) {
  bool shown = false;
  for (const Panel& p : panels_) shown = shown || p.Visible;
  for (const BoxEntry& e : boxes_) shown = shown || Shown(e);
  if (Passthrough || !shown) {
    // Nothing to lay over it: no copy, no composing, and no copies kept.
    if (!Passthrough && haveFrame_) {
      haveFrame_ = false;
      frame_ = Surface(0, 0);
      composed_ = Surface(0, 0);
    }
    if (Screen) Screen->Present(frame);
    return;
  }
  // Kept free of controls, so each Compose starts from clean pixels and no old caret or hover
  // colour remains.
  frame_ = frame;
  haveFrame_ = true;
  Compose();
}

void ControlLayer::Refresh() {
  if (haveFrame_ && !Passthrough) Compose();
}

void ControlLayer::Compose() {
  ++ComposeCount;
  composed_ = frame_;
  Surface& s = composed_;
  // Painting order decides what lies on top: panels with their labels in the order added, then all
  // boxes, then the covers.
  for (const Panel& p : panels_) {
    if (!p.Visible) continue;
    // A keyed background shows the screen through its rounded corners; a
    // panel without a picture is plain black.
    if (p.Background) {
      DrawPattern(s, *p.Background, 0, p.Bounds.Left, p.Bounds.Top);
    } else {
      s.FillRect(p.Bounds, PixelFromColor(clBlack));
    }
    for (const TextLabel* l : p.Labels) l->Draw(s, Text);
  }
  const EditBox* focus = Focus();
  for (const BoxEntry& e : boxes_) {
    if (Shown(e)) e.box.Draw(s, Text, &e.box == focus);
  }
  for (const Panel& p : panels_) {
    if (p.Visible && p.CoverShown && p.Cover) {
      DrawPattern(s, *p.Cover, 0, p.Bounds.Left, p.Bounds.Top);
    }
  }
  if (Screen) Screen->Present(s);
}

bool ControlLayer::Over(int x, int y) const {
  if (Passthrough) return false;
  for (const BoxEntry& e : boxes_) {
    if (Shown(e) && Inside(e.box.Bounds, x, y)) return true;
  }
  for (const Panel& p : panels_) {
    if (p.Visible && Inside(p.Bounds, x, y)) return true;
  }
  return false;
}

bool ControlLayer::UnhoverLabels(const TextLabel* except) {
  bool changed = false;
  for (TextLabel& l : labels_) {
    if (&l == except) continue;
    // Gathers changes over all labels, so the caller can redraw once, or not at all.
    changed |= l.Color != l.NormalColor;
    l.Color = l.NormalColor;
  }
  return changed;
}

bool ControlLayer::MouseMove(int x, int y) {
  if (Passthrough) return false;
  // A label keeps its hover colour only while the pointer is on it, so that
  // one row at most looks picked by the pointer.
  const auto over = [&](const TextLabel* hovered) {
    // Composing is skipped when no colour changed, which keeps plain pointer movement cheap.
    if (UnhoverLabels(hovered)) Refresh();
    return true;
  };
  for (const BoxEntry& e : boxes_) {
    if (!e.panel && Shown(e) && Inside(e.box.Bounds, x, y)) return over(nullptr);
  }
  // Panels added later are painted on top, so the search runs backwards and ends at the first one
  // under the pointer.
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
    Panel& p = *it;
    if (!p.Visible || !Inside(p.Bounds, x, y)) continue;
    if (!p.CoverShown) {
      for (const EditBox* b : p.Boxes) {
        if (b->Visible && Inside(b->Bounds, x, y)) return over(nullptr);
      }
      for (TextLabel* l : p.Labels) {
        if (l->Visible && Inside(l->Bounds(Text), x, y)) {
          bool changed = UnhoverLabels(l);
          changed |= l->Color != l->HoverColor;
          l->Color = l->HoverColor;
          if (changed) Refresh();
          return true;
        }
      }
    }
    const bool changed = UnhoverLabels(nullptr);
    // Runs for a covered panel too. A handler that alters controls must call Refresh itself, since
    // the one below depends on label colours alone.
    if (p.OnMouseMove) p.OnMouseMove();
    if (changed) Refresh();
    return true;
  }
  if (UnhoverLabels(nullptr)) Refresh();
  return false;
}

bool ControlLayer::Click(int x, int y) {
  if (Passthrough) return false;
  for (BoxEntry& e : boxes_) {
    if (!e.panel && Shown(e) && Inside(e.box.Bounds, x, y)) {
      // A disabled box still takes the click, but focus stays where it was.
      if (e.box.Enabled) focus_ = &e.box;
      Refresh();
      return true;
    }
  }
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
    Panel& p = *it;
    if (!p.Visible || !Inside(p.Bounds, x, y)) continue;
    // The cover swallows the click, so nothing beneath it reacts.
    if (p.CoverShown) return true;
    for (EditBox* b : p.Boxes) {
      if (b->Visible && Inside(b->Bounds, x, y)) {
        if (b->Enabled) focus_ = b;
        Refresh();
        return true;
      }
    }
    for (TextLabel* l : p.Labels) {
      if (l->Visible && Inside(l->Bounds(Text), x, y)) {
        // The handler runs before Refresh, so what it changes is in the redrawn frame.
        if (l->OnClick) l->OnClick();
        Refresh();
        return true;
      }
    }
    return true;
  }
  return false;
}

bool ControlLayer::KeyDown(ControlKey key) {
  EditBox* box = Passthrough ? nullptr : Focus();
  // A key the box has no use for is reported as not taken, such as Enter without an OnEnter
  // handler.
  if (!box || !box->Key(key)) return false;
  Refresh();
  return true;
}

bool ControlLayer::TextInput(std::string_view utf8) {
  EditBox* box = Passthrough ? nullptr : Focus();
  if (!box) return false;
  // Text counts as taken even when a full box drops it all.
  box->Insert(utf8);
  Refresh();
  return true;
}

}  // namespace kelvaro

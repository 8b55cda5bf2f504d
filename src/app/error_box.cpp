/*
 * Keeps a queue of messages and questions and shows the front one over a copy of the screen.
 * Pushing onto an empty queue takes that copy; Draw puts it back, lays the box out if needed,
 * paints it and presents the frame. Clicks and keys end in Close, which removes the front entry
 * and drops the layout, so the next entry is measured afresh. A question's action is not run here:
 * Close sets it aside in confirmed_ for the caller to fetch with TakeConfirmed.
 */
#include "app/error_box.h"

#include <algorithm>

#include "platform/draw.h"
#include "platform/text.h"
#include "ui/tint.h"

namespace kelvaro {
namespace {

constexpr int kBoxFont = 10;
constexpr int kTitleHeight = 24;
constexpr int kMargin = 16;
constexpr int kMaxTextWidth = 520;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// The guess without a font counts bytes, not characters, so accented text measures wider than its
// letters.
int Measure(Surface& s, std::string_view text, int sizePt = kBoxFont) {
  if (s.Text) return s.Text->TextWidth(text, sizePt);
  return static_cast<int>(text.size()) * 7;  // no font: a fair guess
}

// Length of the UTF-8 sequence starting at text[i] when it is whole and
// well formed, else 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  std::size_t n = 0;
  unsigned min = 0;
  unsigned cp = 0;
  // Lead bytes C0 and C1 could only start overlong forms, and those above F4 would pass 10FFFF, so
  // they fall through to 0.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, cp = b & 0x1Fu, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, cp = b & 0x0Fu, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, cp = b & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 starts with cp = 3 and ends as 3 * 64 + 0x29 =
    // 0xE9.
    cp = (cp << 6) | (c & 0x3Fu);
  }
  // Turns away overlong forms, values past the end of Unicode and surrogates. E0 80 80 gives cp =
  // 0, below the minimum of 0x800 for three bytes.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // C1 control characters are no text either.
  if (cp >= 0x80 && cp < 0xA0) return 0;
  return n;
}

// Where the character starting at i ends (a broken byte counts as one).
std::size_t NextChar(std::string_view text, std::size_t i) {
  // The step is at least one byte, so a loop over broken text still moves on.
  const std::size_t n = Utf8Length(text, i);
  return i + (n ? n : 1);
}

// Greedy word wrap; a word wider than a line is cut between characters.
void WrapParagraph(Surface& s, const std::string& paragraph, int width, int sizePt,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t p = 0;
  while (p < paragraph.size()) {
    std::size_t q = paragraph.find(' ', p);
    if (q == std::string::npos) q = paragraph.size();
    std::string word = paragraph.substr(p, q - p);
    // Steps over one space. A second space then gives an empty word, which keeps the gap inside a
    // line but adds nothing at its start.
    p = q + 1;
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (Measure(s, candidate, sizePt) <= width) {
      line = candidate;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // The word alone, cut into pieces as wide as a line.
    std::size_t i = 0;
    while (i < word.size()) {
      const std::size_t next = NextChar(word, i);
      // A piece is pushed only when the line holds something, so a character wider than the whole
      // line still gets placed instead of stopping the loop.
      if (!line.empty() && Measure(s, line + word.substr(i, next - i), sizePt) > width) {
        lines.push_back(line);
        line.clear();
      }
      line += word.substr(i, next - i);
      i = next;
    }
  }
  // Pushed even when empty, so a blank line in the message keeps its height in the box.
  lines.push_back(line);
}

// Right and bottom edges lie outside, so an empty rectangle, like cancel_ on a plain message,
// contains no point.
bool Inside(Rect r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

std::vector<std::string> ErrorBox::Wrap(Surface& s, const std::string& text, int width,
                                        int sizePt) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The test includes the end of the text: an empty text gives one empty line, and "a" with a line
  // break after it gives two lines.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    WrapParagraph(s, text.substr(start, end - start), width, sizePt, lines);
    start = end + 1;
  }
  return lines;
}

std::string ErrorBox::Displayed(std::string_view message) {
  std::string text;
  for (std::size_t i = 0; i < message.size();) {
    const auto b = static_cast<unsigned char>(message[i]);
    if (b == '\n' || (b >= 0x20 && b < 0x7F)) {
      text += message[i++];
    } else if (const std::size_t n = b >= 0x80 ? Utf8Length(message, i) : 0) {
      text.append(message.substr(i, n));
      i += n;
    } else {
      text += '?';
      ++i;
    }
  }
  // A message ending in a broken byte already ends in '?' by now and gets no full stop.
  if (!text.empty() && std::string_view(".!?:").find(text.back()) == std::string_view::npos) {
    text += '.';
  }
  return text;
}

void ErrorBox::Push(const std::string& message, bool closeAfter, const Surface& screen) {
  // The copy is taken only for the first entry; once a box is up, the surface may hold the box
  // itself.
  if (queue_.empty()) {
    backdrop_ = screen.Pixels();
    laidOut_ = false;
  }
  queue_.push_back({Displayed(message), closeAfter, false, {}});
}

void ErrorBox::PushQuestion(const std::string& question, std::function<void()> onOk,
                            const Surface& screen) {
  if (queue_.empty()) {
    backdrop_ = screen.Pixels();
    laidOut_ = false;
  }
  queue_.push_back({Displayed(question), false, true, std::move(onOk)});
}

namespace {

bool HasPicture(const ImageItem* item) {
  return item && !item->Picture.Empty();
}

// A colour a part of the way to black (`keep` of 255 kept).
TColor Dimmed(TColor c, int keep) {
  const auto part = [&](int shift) {
    // Multiplied before dividing, or whole-number division would give 0 for any channel below 255.
    // A channel of 198 with keep 90 becomes 69.
    return static_cast<TColor>((static_cast<int>((c >> shift) & 0xFF) * keep / 255) << shift);
  };
  return part(0) | part(8) | part(16);
}

// The bands lie inside r, so a frame never reaches past the box it belongs to.
void Ring(Surface& s, Rect r, int width, Pixel colour) {
  s.FillRect({r.Left, r.Top, r.Right, r.Top + width}, colour);
  s.FillRect({r.Left, r.Bottom - width, r.Right, r.Bottom}, colour);
  s.FillRect({r.Left, r.Top, r.Left + width, r.Bottom}, colour);
  s.FillRect({r.Right - width, r.Top, r.Right, r.Bottom}, colour);
}

}  // namespace

void ErrorBox::Layout(Surface& s) {
  lines_ = Wrap(s, queue_.front().message, kMaxTextWidth);
  lineHeight_ = s.Text ? s.Text->LineHeight(kBoxFont) : 16;
  const bool question = queue_.front().question;
  // The skin's buttons when it has them, else the box draws its own.
  const bool skinned = HasPicture(style_.ok) && (!question || HasPicture(style_.cancel));
  buttonWidth_ =
      skinned ? std::max(style_.ok->Width(), question ? style_.cancel->Width() : 0) : kButtonWidth;
  buttonHeight_ = skinned ? std::max(style_.ok->Height(), question ? style_.cancel->Height() : 0)
                          : kButtonHeight;
  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, Measure(s, line));
  // The box is 280 to 552 pixels wide: text of 100 would need 132 and gets 280, text of 520 gets
  // 552.
  const int w = std::clamp(textWidth + 2 * kMargin, 280, kMaxTextWidth + 2 * kMargin);
  // Two lines of 16 with the box's own buttons make 24 + 16 + 32 + 16 + 23 + 16 = 127.
  const int h = kTitleHeight + kMargin + static_cast<int>(lines_.size()) * lineHeight_ + kMargin +
                buttonHeight_ + kMargin;
  const int x = (s.Width() - w) / 2, y = (s.Height() - h) / 2;
  box_ = Bounds(x, y, w, h);
  const int buttonY = box_.Bottom - kMargin - buttonHeight_;
  if (question) {
    // The pair is centred as one block: with w = 280 and buttons of 75, OK starts 57 from the left
    // and Cancel ends 57 from the right.
    const int gap = 16, left = x + (w - 2 * buttonWidth_ - gap) / 2;
    ok_ = Bounds(left, buttonY, buttonWidth_, buttonHeight_);
    cancel_ = Bounds(left + buttonWidth_ + gap, buttonY, buttonWidth_, buttonHeight_);
  } else {
    ok_ = Bounds(x + (w - buttonWidth_) / 2, buttonY, buttonWidth_, buttonHeight_);
    cancel_ = Rect{};
  }
  skinnedButtons_ = skinned;
  laidOut_ = true;
}

void ErrorBox::Draw(Surface& s, int mouseX, int mouseY) {
  if (!Shown()) return;
  // Without putting the copy back, each frame would tint the one before it again. A copy whose
  // pixel count no longer matches the surface is left out.
  if (backdrop_.size() == s.Pixels().size()) s.Pixels() = backdrop_;
  if (!laidOut_) Layout(s);
  // The box must not change the text state the screens rely on.
  const int fontSize = s.FontSize;
  const TColor fontColor = s.FontColor, brushColor = s.BrushColor;

  // The screen behind steps back; the box is dark glass over it, framed in
  // the skin's colour, as the game's panels are.
  TintRect(s, Bounds(0, 0, s.Width(), s.Height()), 0, 90);
  TintRect(s, box_, Rgb565(6, 9, 20), 238);
  Ring(s, box_, 2, PixelFromColor(style_.frame));
  Ring(s, {box_.Left + 4, box_.Top + 4, box_.Right - 4, box_.Bottom - 4}, 1,
       PixelFromColor(Dimmed(style_.frame, 90)));

  s.FontSize = kBoxFont;
  s.FontColor = style_.frame;
  const char* title = "Kelvaro";
  WriteTextOver(s, box_.Left + (box_.Width() - Measure(s, title)) / 2, box_.Top + 8, title);
  const int rule = box_.Top + kTitleHeight + 2;
  s.FillRect({box_.Left + 16, rule, box_.Right - 16, rule + 1},
             PixelFromColor(Dimmed(style_.frame, 140)));

  s.FontColor = 0xFFF4E8;  // the panels' light text
  int y = rule + kMargin - 2;
  for (const std::string& line : lines_) {
    WriteTextOver(s, box_.Left + kMargin, y, line);
    y += lineHeight_;
  }

  const auto button = [&](Rect r, const char* label, const ImageItem* normal,
                          const ImageItem* hot) {
    const bool over = Inside(r, mouseX, mouseY);
    if (skinnedButtons_) {
      // The highlighted picture is optional; without it the normal one stays under the pointer.
      const ImageItem* picture = over && HasPicture(hot) ? hot : normal;
      DrawPattern(s, *picture, 0, r.Left + (r.Width() - picture->Width()) / 2,
                  r.Top + (r.Height() - picture->Height()) / 2);
      return;
    }
    TintRect(s, r, PixelFromColor(style_.frame), over ? 110 : 40);
    Ring(s, r, 1, PixelFromColor(style_.frame));
    s.FontColor = over ? clWhite : 0xFFF4E8;
    WriteTextOver(s, r.Left + (r.Width() - Measure(s, label)) / 2,
                  r.Top + (r.Height() - lineHeight_) / 2, label);
  };
  button(ok_, "OK", style_.ok, style_.okHot);
  if (queue_.front().question) button(cancel_, "Cancel", style_.cancel, style_.cancelHot);

  s.FontSize = fontSize;
  s.FontColor = fontColor;
  s.BrushColor = brushColor;
  FlipScreen(s);
}

ErrorBox::Result ErrorBox::Click(int x, int y) {
  // Until Layout has run, ok_ and cancel_ may still be those of the previous box, so a click must
  // wait for the first Draw.
  if (!Shown() || !laidOut_) return Result::None;
  if (Inside(ok_, x, y)) return Close(true);
  if (Asking() && Inside(cancel_, x, y)) return Close(false);
  return Result::None;
}

ErrorBox::Result ErrorBox::Acknowledge() {
  return Close(true);
}

ErrorBox::Result ErrorBox::Dismiss() {
  // A plain message has no Cancel, so Escape counts as its OK.
  return Close(!Asking());
}

ErrorBox::Result ErrorBox::Close(bool ok) {
  if (!Shown()) return Result::None;
  // Read before the entry is popped, as is the action below.
  const bool close = queue_.front().closeAfter;
  if (ok && queue_.front().question) confirmed_ = std::move(queue_.front().onOk);
  queue_.pop_front();
  laidOut_ = false;
  // A message that ends the program also drops the entries still waiting behind it.
  if (close) {
    queue_.clear();
    return Result::CloseProgram;
  }
  return Result::Dismissed;
}

}  // namespace kelvaro

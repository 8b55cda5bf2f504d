#include "app/error_box.h"

#include <algorithm>

#include "platform/draw.h"
#include "platform/text.h"

namespace kelvaro {
namespace {

constexpr int kBoxFont = 10;
constexpr int kTitleHeight = 24;
constexpr int kMargin = 16;
constexpr int kMaxTextWidth = 520;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

int Measure(Surface& s, std::string_view text) {
  if (s.Text) return s.Text->TextWidth(text, kBoxFont);
  return static_cast<int>(text.size()) * 7;  // no font: a fair guess
}

// Greedy word wrap at kMaxTextWidth; a word longer than a line stands alone.
std::vector<std::string> Wrap(Surface& s, const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t p = 0;
    while (p < paragraph.size()) {
      std::size_t q = paragraph.find(' ', p);
      if (q == std::string::npos) q = paragraph.size();
      const std::string word = paragraph.substr(p, q - p);
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && Measure(s, candidate) > kMaxTextWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      p = q + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void Frame(Surface& s, Rect r, Pixel light, Pixel dark) {
  s.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, light);
  s.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, light);
  s.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, dark);
  s.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, dark);
}

bool Inside(Rect r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

std::string ErrorBox::Displayed(std::string_view message) {
  std::string text(message);
  if (!text.empty() && std::string_view(".!?:").find(text.back()) == std::string_view::npos) {
    text += '.';
  }
  return text;
}

void ErrorBox::Push(const std::string& message, bool closeAfter, const Surface& screen) {
  if (queue_.empty()) {
    backdrop_ = screen.Pixels();
    laidOut_ = false;
  }
  queue_.push_back({Displayed(message), closeAfter});
}

void ErrorBox::Layout(Surface& s) {
  lines_ = Wrap(s, queue_.front().message);
  lineHeight_ = s.Text ? s.Text->LineHeight(kBoxFont) : 16;
  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, Measure(s, line));
  const int w = std::clamp(textWidth + 2 * kMargin, 280, kMaxTextWidth + 2 * kMargin);
  const int h = kTitleHeight + kMargin + static_cast<int>(lines_.size()) * lineHeight_ + kMargin +
                kButtonHeight + kMargin;
  const int x = (s.Width() - w) / 2, y = (s.Height() - h) / 2;
  box_ = Bounds(x, y, w, h);
  ok_ = Bounds(x + (w - kButtonWidth) / 2, box_.Bottom - kMargin - kButtonHeight, kButtonWidth,
               kButtonHeight);
  laidOut_ = true;
}

void ErrorBox::Draw(Surface& s, int mouseX, int mouseY) {
  if (!Shown()) return;
  if (backdrop_.size() == s.Pixels().size()) s.Pixels() = backdrop_;
  if (!laidOut_) Layout(s);
  // The box must not change the text state the screens rely on.
  const int fontSize = s.FontSize;
  const TColor fontColor = s.FontColor, brushColor = s.BrushColor;

  const Pixel face = Rgb565(212, 208, 200), white = Rgb565(255, 255, 255);
  const Pixel shadow = Rgb565(128, 128, 128), black = Rgb565(0, 0, 0);
  s.FillRect(box_, face);
  Frame(s, box_, white, black);
  const Rect title{box_.Left + 2, box_.Top + 2, box_.Right - 2, box_.Top + kTitleHeight};
  s.FillRect(title, Rgb565(10, 36, 106));
  s.FontSize = kBoxFont;
  s.FontColor = clWhite;
  s.BrushColor = 0x6A240A;  // the title bar's blue
  WriteText(s, title.Left + 6, title.Top + (kTitleHeight - 2 - lineHeight_) / 2, "Kelvaro");

  s.FontColor = clBlack;
  s.BrushColor = 0xC8D0D4;  // the face colour
  int y = title.Bottom + kMargin;
  for (const std::string& line : lines_) {
    WriteText(s, box_.Left + kMargin, y, line);
    y += lineHeight_;
  }

  const bool hot = Inside(ok_, mouseX, mouseY);
  s.FillRect(ok_, face);
  Frame(s, ok_, white, black);
  if (hot) Frame(s, {ok_.Left + 1, ok_.Top + 1, ok_.Right - 1, ok_.Bottom - 1}, black, shadow);
  const int labelWidth = Measure(s, "OK");
  WriteText(s, ok_.Left + (ok_.Width() - labelWidth) / 2,
            ok_.Top + (ok_.Height() - lineHeight_) / 2, "OK");

  s.FontSize = fontSize;
  s.FontColor = fontColor;
  s.BrushColor = brushColor;
  FlipScreen(s);
}

ErrorBox::Result ErrorBox::Click(int x, int y) {
  if (!Shown() || !laidOut_ || !Inside(ok_, x, y)) return Result::None;
  return Acknowledge();
}

ErrorBox::Result ErrorBox::Acknowledge() {
  if (!Shown()) return Result::None;
  const bool close = queue_.front().closeAfter;
  queue_.pop_front();
  laidOut_ = false;
  if (close) {
    queue_.clear();
    return Result::CloseProgram;
  }
  return Result::Dismissed;
}

}  // namespace kelvaro

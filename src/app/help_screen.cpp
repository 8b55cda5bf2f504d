/*
 * Keeps the rules text and paints it on a panel over a frozen copy of the game's screen. Show
 * takes that copy and turns the help on; Draw then lays the copy down again if its size still
 * fits, dims it, paints the panel and the wrapped text, and flips. Draw borrows the surface's font
 * size and colours, so it saves them first and puts them back at the end. No input is read here:
 * the panel stays until Hide is called.
 */
#include "app/help_screen.h"

#include "app/error_box.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/tint.h"

namespace kelvaro {
namespace {

constexpr int kFont = 10;
constexpr int kTitleFont = 14;
constexpr Rect kPanel{30, 20, 770, 580};
constexpr int kMargin = 18;

}  // namespace

const char* HelpText() {
  return "Players take turns in order. On your turn:\n"
         "1. Roll the dice. Your ship walks the sum of the two dice. Passing the launch pad "
         "pays 300; ending your walk on it pays 300 more.\n"
         "2. Where you stop decides what happens: an unowned planet, starport or works can be "
         "bought; someone else's charges rent; pirates take a toll into the pot, the treasure "
         "vault pays the whole pot out; news and alien squares deal a card (OK applies it); the "
         "prison ship sends you to hospital.\n"
         "3. Buy, build, trade or mortgage as you like, then end your turn. Click a planet of a "
         "group you own completely to build outposts and colonies on it; Trade deals squares and "
         "money with another player, or mortgages squares with the bank (and pays mortgages "
         "off).\n\n"
         "In hospital you may wait (three turns at most), pay 100 to leave, or use a "
         "leave-hospital card. Money may go negative: then you must sell houses, mortgage or "
         "trade until it is back to zero or more before you can end your turn. A player in debt "
         "with nothing left to mortgage is bankrupt. The last player left wins.\n\n"
         "Options (main menu or board) saves, loads and deletes games and changes the skin. "
         "Exit, or closing the window, keeps a running game as \"autosave\".\n"
         "\n"
         "Keys: Space or R rolls the dice. Enter ends the turn, or presses the OK on show. "
         "B buys, T trades. Esc leaves the trade, build or options screen, or cancels. "
         "F1 shows this help. F2 shows the last chat lines of a network game again, a click on "
         "the top lines too. F12 saves a picture of the screen in the Screenshots folder. "
         "Alt+Enter switches between full screen and a window.";
}

// Call it before the panel is on the surface: whatever the pixels hold now becomes the backdrop,
// and a call over a drawn panel would freeze that panel into it.
void HelpScreen::Show(const Surface& screen) {
  backdrop_ = screen.Pixels();
  shown_ = true;
}

void HelpScreen::Draw(Surface& s) {
  if (!shown_) return;
  // Starting from the saved pixels keeps the dimming constant; otherwise a redraw would tint an
  // already tinted picture. A copy of another size is skipped, as it would change the length of
  // the surface's pixel buffer.
  if (backdrop_.size() == s.Pixels().size()) s.Pixels() = backdrop_;
  const int fontSize = s.FontSize;
  const TColor fontColor = s.FontColor, brushColor = s.BrushColor;

  // The game shows dimmed through the panel's edges.
  TintRect(s, Bounds(0, 0, s.Width(), s.Height()), 0, 120);
  s.FillRect(kPanel, Rgb565(10, 14, 40));
  const Pixel edge = Rgb565(90, 120, 200);
  s.FillRect({kPanel.Left, kPanel.Top, kPanel.Right, kPanel.Top + 2}, edge);
  s.FillRect({kPanel.Left, kPanel.Bottom - 2, kPanel.Right, kPanel.Bottom}, edge);
  s.FillRect({kPanel.Left, kPanel.Top, kPanel.Left + 2, kPanel.Bottom}, edge);
  s.FillRect({kPanel.Right - 2, kPanel.Top, kPanel.Right, kPanel.Bottom}, edge);

  // Matches the panel's fill, with blue in the high byte: 0x28, 0x0E, 0x0A are 40, 14, 10.
  s.BrushColor = 0x280E0A;  // the panel's blue
  s.FontColor = clYellow;
  s.FontSize = kTitleFont;
  int y = kPanel.Top + 12;
  WriteText(s, kPanel.Left + kMargin, y, "How to play");
  y += s.Text ? s.Text->LineHeight(kTitleFont) + 8 : 26;

  s.FontColor = clWhite;
  s.FontSize = kFont;
  const int lineHeight = s.Text ? s.Text->LineHeight(kFont) : 14;
  const int width = kPanel.Width() - 2 * kMargin;
  for (const std::string& line : ErrorBox::Wrap(s, HelpText(), width, kFont)) {
    WriteText(s, kPanel.Left + kMargin, y, line);
    // A blank line between paragraphs takes half the height: 7 pixels when the fallback of 14 is
    // in use.
    y += line.empty() ? lineHeight / 2 : lineHeight;
  }
  s.FontColor = clSilver;
  // Placed from the panel's bottom, not from y, so the help text has to end above it: at 580 - 18
  // - 14 = 548 with 14-pixel lines.
  WriteText(s, kPanel.Left + kMargin, kPanel.Bottom - kMargin - lineHeight,
            "Click or press a key to go back to the game.");

  s.FontSize = fontSize;
  s.FontColor = fontColor;
  s.BrushColor = brushColor;
  FlipScreen(s);
}

}  // namespace kelvaro

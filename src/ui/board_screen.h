// The board screen: one whole frame of the game board, and the hit tests of
// its bar and squares that the board's clicks and the dice blink use.
#pragma once

#include <span>

#include "core/commands.h"
#include "platform/cursor.h"

namespace kelvaro {

struct Game;
struct Ui;
struct View;
class ImageList;

// Left edge of player p's slot in the tool bar (p = 1..4).
constexpr int PlayerSlotX(int p) {
  return 222 + 90 * (p - 1);
}

// A board button drawn at (x, y) reacts when the pointer lies strictly inside
// its normal picture moved by (2, 2).
bool ButtonHot(const ImageList& list, int index, int x, int y, int mouseX, int mouseY);

// Whether this computer's player gives the board's commands now: in a
// network game the seat on turn, in a local one a human on turn or no human
// left playing.
bool PlayerOnTurn(const Game& g, const View& v);

// The pointer at the surface point (x, y) of the board, trade or build
// screen: the hand, hidden only where a player not on turn may not click
// (the squares, the bar's game buttons, the trade's and build's controls
// other than the partner's OK and Cancel). Over a control laid on the
// screen (the chat box) it always shows.
CursorKind GameScreenCursor(const Ui& ui, int x, int y, bool overControl);

// Draws the board from the game state and presents it. Changes only the pulse.
void DrawBoardScreen(Ui& ui);

// The top lines: the last two events of the game, or the chat's lines while
// they show, and the chat box's label (ui/top_lines.h).
void DrawMessageLine(Ui& ui);

// The bar's click areas (the card OK and finish areas share one place).
enum class BarArea { None, Exit, Options, Trade, UseCard, EndTurn, Buy, Pay, Wait, Dice, CardOK };
BarArea BarAreaAt(const Ui& ui, int x, int y);
// The commands a game area of the bar asks for; a click gives the first that
// is open (the card's OK, else the bankrupt player's finish, share a place).
// None for the window's own areas (Exit, Options) and for None.
std::span<const CommandKey> BarCommands(BarArea area);

// Once there is a winner, the winner picture in the card area.
bool WinnerPictureAt(const Ui& ui, int x, int y);

// The pointer lies strictly inside the dice picture.
bool MouseOverDice(const Ui& ui, int x, int y);

// The square whose board picture holds (x, y) strictly inside, -1 when none.
int SquareUnderCursor(const Ui& ui, int x, int y);

}  // namespace kelvaro

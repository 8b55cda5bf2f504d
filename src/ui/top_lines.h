// The strip at the top of the board, trade and build screens: the last two
// events (or, while they show, the chat's lines), the chat box's label in a
// network game, and on a click the chat's last lines. Long lines wrap, at a
// space where they can, and go on in rows over a dark band under the strip:
// nothing runs under the chat box or off the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

class TextRenderer;
struct Ui;

// The chat box of a network game, at the right end of the strip's first row.
// It is one row high, so the second row runs under it.
inline constexpr int kChatBoxX = 596, kChatBoxY = 0, kChatBoxW = 200, kChatBoxH = 14;
// The strip's rows.
inline constexpr int kTopRowHeight = 14;
inline constexpr int kTopRows = 2;
// The chat lines a player can read again.
inline constexpr std::size_t kChatHistoryLines = 12;

// `line` cut into rows of the strip's text: the first at most `firstWidth`
// pixels wide, the others `width`; after the last word that fits when that
// fills half the row, else between two characters (never inside one).
std::vector<std::string> WrapRows(TextRenderer* text, std::string_view line, int firstWidth,
                                  int width);

// The strip, drawn every frame of the game's screens.
void DrawTopLines(Ui& ui);

// A click at (x, y) on the strip's lines (where the chat's last lines open
// and close).
bool TopLinesAt(const Ui& ui, int x, int y);

}  // namespace kelvaro

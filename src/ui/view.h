// This computer's own side of a game: the screen it shows, the dice blink,
// the walk picture, the window's timers, the settings kept in kelvaro.ini and
// the folders its files live in. Two computers playing one network game
// share the game (core/game.h) and each has its own view. The rules never read a view, so nothing
// here can make their games differ.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "clock/timers.h"
#include "core/computer.h"
#include "core/random.h"
#include "files/settings.h"
#include "ui/screen_state.h"

namespace kelvaro {

// One line of the chat: a player's, whose name is drawn from the seat the
// host's order says sent it (never from the text), or the game's own notice
// (a player left), which is drawn in a style no player's line can take.
struct ChatLine {
  std::string speaker;  // the sender's name; empty for a notice
  std::string text;
  bool notice = false;
  bool empty() const { return speaker.empty() && text.empty(); }
  // The line as one text (the history, the tests): "Bob: hello".
  std::string shown() const { return notice ? text : speaker + ": " + text; }
  bool operator==(const ChatLine&) const = default;
};

// The settings and folders (files/settings.h) are this computer's too.
struct View : Settings {
  // The screen this computer shows. On the game's screens it follows the
  // game's TurnScreen (see FollowTurnScreen); the options and the menus are
  // this computer's alone.
  std::uint8_t ScreenState = ssNone;
  // Toggled by the dice timer to blink the dice picture.
  std::int32_t DiceBlink = 0;
  // The seat this computer plays in a network game; 0 in a local game, where
  // one computer plays every seat.
  std::int32_t LocalSlot = 0;
  // Players who left this network game: their going is told as leaving, not
  // as going bankrupt.
  std::array<bool, 4> Left{};
  // The chat's two lines shown, ChatLine1 the older.
  ChatLine ChatLine1;
  ChatLine ChatLine2;
  // The chat's last lines, the oldest first, and whether they are shown
  // (a click on the top lines shows and hides them).
  std::deque<ChatLine> ChatHistory;
  bool ChatHistoryShown = false;
  // What the computer player has in mind, as the board shows it (its next
  // action lit, the level it builds to); known where the computer decides (a
  // local game, a host).
  ComputerPlan Computer;

  // The token walk the board shows. The rules end a walk the moment it
  // starts; the board then walks the token there square by square, and what
  // the landing brings (the card, the bar's buttons, the lines telling what
  // happened) shows when the picture arrives.
  int WalkPlayer = 0;
  int WalkFrom = 0;
  std::vector<std::uint8_t> WalkSquares;
  std::size_t WalkShown = 0;

  // The window's timers: the frame, the dice blink, the trade glide, the
  // skin change, the session list, the chat, the logo, and where this
  // computer keeps the game's order the computer players' pauses.
  TimerSet Timers;
  // What the view chooses by chance (the menus' background picture); the
  // game's dice and cards are the order's.
  Rng Random;

  bool operator==(const View&) const = default;
};

// One of the screens that show the game: the board, trade and build screens.
inline bool GameScreen(std::uint8_t state) {
  return state == ssBoard || state == ssTrade || state == ssBuild;
}

struct Game;

// A view showing the game shows the screen of the turn.
void FollowTurnScreen(View& view, const Game& g);

// The board is showing a walk.
inline bool Walking(const View& v) {
  return v.WalkShown < v.WalkSquares.size();
}
// The square the board shows player p's token on: where the walk picture
// has it, or where it stands.
int ShownSquare(const View& v, const Game& g, int p);

}  // namespace kelvaro

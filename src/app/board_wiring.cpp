#include "app/board_wiring.h"

#include <algorithm>
#include <memory>

#include "app/app.h"
#include "core/clicks.h"
#include "core/computer.h"
#include "core/property.h"
#include "files/folders.h"
#include "files/settings.h"
#include "ui/board_screen.h"
#include "ui/build_screen.h"
#include "ui/top_lines.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

// The cursor the board last asked for, so that it is not set on every frame;
// forgotten whenever another screen drew in between, since that screen may
// have changed it.
struct BoardCursorState {
  CursorKind kind = CursorKind::Arrow;
  int flipAfter = -1;
  // When the pulse of the player on turn steps next, and when the board was
  // last drawn.
  std::uint64_t pulseNext = 0;
  std::uint64_t lastFrame = 0;
  bool drawnOnce = false;
};

// The pulse steps at its own pace, about twelve times a second, however
// often the board is drawn: a board that waits for a player is drawn only
// then.
constexpr std::uint64_t kPulseStep = 84;  // milliseconds

// Whether the board's picture changes by itself between frames beyond the
// pulse and the planets (which turn with it): a token walking.
bool BoardMoving(const App& app) {
  return Walking(app.view);
}

// The board turns its planets by one frame's move (as for 30 ms) each time
// it is drawn; drawn less often, they are moved on by the rest of the time
// since its last frame first, so they turn at the same speed.
constexpr std::uint64_t kFrameMs = 30;
constexpr double kFrameMove = 200;
void TurnPlanetsBy(App& app, std::uint64_t since) {
  const std::uint64_t ms = std::min<std::uint64_t>(since, 1000);
  if (ms > kFrameMs)
    app.ui.sprites.Move(kFrameMove * static_cast<double>(ms - kFrameMs) / kFrameMs);
}

bool ComputerAboutToRoll(const App& app) {
  return app.view.Timers.Enabled(TimerComputer) && app.view.Computer.Action == caRoll;
}

// The commands of a click this computer's player may give, to Submit.
bool SubmitAll(App& app, const std::vector<Command>& commands) {
  bool any = false;
  for (const Command& c : commands) {
    if (!SenderAllowed(app.game, c, app.Seat())) continue;
    app.Submit(c);
    any = true;
  }
  return any;
}

// The pointer of the board, trade and build screens, where it rests now;
// set only when it changes.
void UpdateCursor(App& app, BoardCursorState& cursor) {
  const Ui& ui = app.ui;
  const CursorKind want = GameScreenCursor(ui, ui.MouseX, ui.MouseY, ui.PointerOnControl);
  if (cursor.flipAfter != app.surface.FlipCount || want != cursor.kind) {
    app.SetCursor(want);
    cursor.kind = want;
  }
}

void DrawBoard(App& app, BoardCursorState& cursor) {
  const std::uint64_t now = app.Clock();
  const bool pulseDue = now >= cursor.pulseNext;
  // Nothing happened since the last frame and the pulse waits: the frame
  // shown is still the board's.
  if (!pulseDue && app.StillFrameCurrent(ssBoard)) return;
  app.ui.PulseHeld = !pulseDue;
  if (pulseDue) cursor.pulseNext = now + kPulseStep;
  if (cursor.drawnOnce && now > cursor.lastFrame) TurnPlanetsBy(app, now - cursor.lastFrame);
  cursor.lastFrame = now;
  cursor.drawnOnce = true;
  UpdateCursor(app, cursor);
  DrawBoardScreen(app.ui);
  app.ui.PulseHeld = false;
  cursor.flipAfter = app.surface.FlipCount;
  if (!BoardMoving(app)) app.StillFrameDrawn(ssBoard, cursor.pulseNext);
  // The computer's coming roll blinks the dice; the blink timer runs only
  // while something blinks.
  if (ComputerAboutToRoll(app)) app.view.Timers.Start(TimerDice);
}

}  // namespace

void OpenOptionsFromBoard(App& app) {
  // The 40 square pictures stay off while the options cover the board.
  for (ImageSprite* s : app.ui.PlanetSprites) {
    if (s) s->Visible = false;
  }
  app.view.ScreenState = ssOptions;
}

namespace {

// A click on the top lines of a network game shows or hides the chat's last
// lines; true when it was one.
bool TopLinesClick(App& app, int x, int y) {
  if (!app.game.NetworkGame || !TopLinesAt(app.ui, x, y)) return false;
  app.view.ChatHistoryShown = !app.view.ChatHistoryShown;
  return true;
}

void BoardClick(App& app, int x, int y) {
  Game& g = app.game;
  if (TopLinesClick(app, x, y)) return;
  // The board's small land video stops first.
  app.StopLandVideo();
  // After a winner the winner picture leads back to the main menu (out of a
  // network game too: its session closes).
  if (WinnerPictureAt(app.ui, x, y) && app.backToMainMenu) {
    app.backToMainMenu(app);
    return;
  }
  BoardBarClick(app, BarAreaAt(app.ui, x, y));
  if (g.TurnScreen != ssBoard || !app.MayPlay()) return;
  if (const auto build = BoardBuildCommand(g, SquareUnderCursor(app.ui, x, y))) {
    SubmitAll(app, {*build});
  }
}

void TradeScreenRoutineClick(App& app, int x, int y) {
  if (TopLinesClick(app, x, y)) return;
  TradeScreenButton(app, SquareUnderCursor(app.ui, x, y), TradeButtonAt(app.ui, x, y));
}

void BuildScreenRoutineClick(App& app, int x, int y) {
  if (TopLinesClick(app, x, y)) return;
  BuildScreenButton(app, SquareUnderCursor(app.ui, x, y), BuildButtonAt(app.ui, x, y));
}

}  // namespace

void TradeScreenButton(App& app, int squareUnderCursor, TradeButton button) {
  if (!app.MayPlay()) return;
  SubmitAll(app, TradeScreenCommands(app.game, app.Seat(), squareUnderCursor, button));
}

void BuildScreenButton(App& app, int squareUnderCursor, BuildButton button) {
  if (!app.MayPlay()) return;
  SubmitAll(app, BuildScreenCommands(app.game, squareUnderCursor, button));
}

void BoardBarClick(App& app, BarArea area) {
  switch (area) {
    case BarArea::Exit:
      app.ExitProgram();
      return;
    case BarArea::Options:
      PlayClickSound(app);
      OpenOptionsFromBoard(app);
      return;
    default:
      // The first of the area's commands this computer's player may give now.
      if (!app.MayPlay()) return;
      for (CommandKey key : BarCommands(area)) {
        if (!ClickOpen(app.game, app.Seat(), key)) continue;
        app.Submit(MakeCommand(key));
        // The card's OK has no sound of its own.
        if (area != BarArea::CardOK) PlayClickSound(app);
        return;
      }
      return;
  }
}

void WireBoard(App& app) {
  auto cursor = std::make_shared<BoardCursorState>();
  app.drawBoard = [cursor](App& a) { DrawBoard(a, *cursor); };
  app.RegisterScreen(ssTrade, {[cursor](App& a) {
                                 UpdateCursor(a, *cursor);
                                 DrawTradeScreen(a.ui);
                                 cursor->flipAfter = a.surface.FlipCount;
                               },
                               TradeScreenRoutineClick,
                               {}});
  app.RegisterScreen(ssBuild, {[cursor](App& a) {
                                 UpdateCursor(a, *cursor);
                                 DrawBuildScreen(a.ui);
                                 cursor->flipAfter = a.surface.FlipCount;
                               },
                               BuildScreenRoutineClick,
                               {}});
  app.SetTimerHandler(TimerDice, [](App& a) {
    const bool over =
        a.view.ScreenState == ssBoard && MouseOverDice(a.ui, a.ui.MouseX, a.ui.MouseY);
    // The dice blink while the pointer is over them or the computer is about
    // to roll; otherwise the timer rests until one of them wakes it (a blink
    // that stops keeps its picture, as before).
    if (over || ComputerAboutToRoll(a)) {
      a.view.DiceBlink = a.view.DiceBlink == 0 ? 1 : 0;
    } else {
      a.view.Timers.Stop(TimerDice);
    }
  });
  app.RegisterScreen(ssBoard, {{}, BoardClick, [](App& a, int x, int y) {
                                 if (MouseOverDice(a.ui, x, y) && !a.view.Timers.Paused()) {
                                   a.view.Timers.Start(TimerDice);
                                 }
                               }});
  // The computer players' pauses: their moves wait while a walk shows.
  for (TimerId id : {TimerComputer, BuildTimer, MortgageTimer, ProposeTimer}) {
    app.SetTimerHandler(id, [id](App& a) {
      if (!Walking(a.view)) a.order.PauseOver(*PauseOf(id));
    });
  }
  // The glide timer (1 ms) runs only while an offered picture is on its way.
  app.SetTimerHandler(TimerTradeAnim, [](App& a) {
    if (!TradeGlideTick(a.ui)) a.view.Timers.Stop(TimerTradeAnim);
  });
}

void PlayClickSound(App& app) {
  app.ClickSound();
}

void App::PlayLandVideo(int square) {
  // Only a person's purchase shows the video; the computer buys silently.
  if (!game.Current().Human) return;
  const int group = GroupOf(square);
  if (group < 1) return;
  const std::filesystem::path video =
      SkinPath(view, view.SkinName, "video\\land_" + std::to_string(group) + ".avi");
  // A skin without the group's video shows none, silently.
  if (video.empty() || !std::filesystem::exists(video)) return;
  host_.PlayLandVideo(video);
}

void App::TradeLandAdded(int side, int square) {
  AddTradePicture(ui, side, square);
  if (!view.Timers.Paused()) view.Timers.Start(TimerTradeAnim);
}

void App::TradeLandsCleared(int side) {
  ClearTradePictures(ui, side);
}

}  // namespace kelvaro

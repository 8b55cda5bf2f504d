#include "app/board_wiring.h"

#include <memory>

#include "app/app.h"
#include "core/board_clicks.h"
#include "core/computer.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/property.h"
#include "core/settings.h"
#include "ui/board_screen.h"
#include "ui/build_screen.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

// The cursor the board last asked for, so that it is not set on every frame;
// forgotten whenever another screen drew in between, since that screen may
// have changed it.
struct BoardCursorState {
  CursorKind kind = CursorKind::Arrow;
  int flipAfter = -1;
};

void DrawBoard(App& app, BoardCursorState& cursor) {
  const CursorKind want = BoardCursor(app.game);
  if (cursor.flipAfter != app.surface.FlipCount || want != cursor.kind) {
    app.SetCursor(want);
    cursor.kind = want;
  }
  DrawBoardScreen(app.ui);
  cursor.flipAfter = app.surface.FlipCount;
  // The computer's coming roll blinks the dice; the blink timer runs only
  // while something blinks.
  if (app.game.Timers.Enabled(TimerComputer) && app.game.ComputerAction == caRoll) {
    app.game.Timers.Start(TimerDice);
  }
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

void BoardClick(App& app, int x, int y) {
  Game& g = app.game;
  View& v = app.view;
  // The board's small land video stops first.
  app.StopLandVideo();
  // After a winner the winner picture leads back to the main menu.
  if (WinnerPictureAt(app.ui, x, y) && !g.NetworkGame && app.backToMainMenu) {
    app.backToMainMenu(app);
    return;
  }
  BoardBarClick(app, BarAreaAt(app.ui, x, y));
  // A network game waits until every player has pressed Start (the bar's
  // areas check it themselves).
  const bool everyoneIn = !g.NetworkGame || g.StartedCount == g.PlayerCount;
  if (v.ScreenState == ssBoard && everyoneIn) BoardBuildClick(g, SquareUnderCursor(app.ui, x, y));
}

void TradeScreenRoutineClick(App& app, int x, int y) {
  TradeScreenClick(app.game, SquareUnderCursor(app.ui, x, y), TradeButtonAt(app.ui, x, y));
}

void BuildScreenRoutineClick(App& app, int x, int y) {
  BuildScreenClick(app.game, SquareUnderCursor(app.ui, x, y), BuildButtonAt(app.ui, x, y));
}

void GameTimer(App& app, TimerId id) {
  FireGameTimer(app.game, id);
}

}  // namespace

void BoardBarClick(App& app, BarArea area) {
  Game& g = app.game;
  switch (area) {
    case BarArea::Exit:
      app.ExitProgram();
      return;
    case BarArea::Options:
      PlayClickSound(app);
      OpenOptionsFromBoard(app);
      return;
    case BarArea::Trade:
      if (BoardAreaClick(g, BoardArea::Trade)) PlayClickSound(app);
      break;
    case BarArea::UseCard:
      if (BoardAreaClick(g, BoardArea::UseCard)) PlayClickSound(app);
      break;
    case BarArea::EndTurn:
      if (BoardAreaClick(g, BoardArea::EndTurn)) PlayClickSound(app);
      break;
    case BarArea::Buy:
      if (BoardAreaClick(g, BoardArea::Buy)) PlayClickSound(app);
      break;
    case BarArea::Pay:
      if (BoardAreaClick(g, BoardArea::Pay)) PlayClickSound(app);
      break;
    case BarArea::Wait:
      if (BoardAreaClick(g, BoardArea::Wait)) PlayClickSound(app);
      break;
    case BarArea::Dice:
      if (BoardAreaClick(g, BoardArea::Dice)) PlayClickSound(app);
      break;
    case BarArea::CardOK:
      // The card's OK and the bankrupt player's finish share the place.
      BoardAreaClick(g, BoardArea::CardOK);
      BoardAreaClick(g, BoardArea::Finish);
      break;
    case BarArea::None:
      break;
  }
}

void WireBoard(App& app) {
  auto cursor = std::make_shared<BoardCursorState>();
  app.drawBoard = [cursor](App& a) { DrawBoard(a, *cursor); };
  app.RegisterScreen(ssTrade, {[](App& a) { DrawTradeScreen(a.ui); }, TradeScreenRoutineClick, {}});
  app.RegisterScreen(ssBuild, {[](App& a) { DrawBuildScreen(a.ui); }, BuildScreenRoutineClick, {}});
  app.SetTimerHandler(TimerDice, [](App& a) {
    const bool over =
        a.view.ScreenState == ssBoard && MouseOverDice(a.ui, a.ui.MouseX, a.ui.MouseY);
    DiceBlinkTick(a.view, a.game, over);
    // Nothing to blink: the timer rests until the pointer or the computer's
    // roll wakes it (a blink that stops keeps its picture, as before).
    if (!over && !(a.game.Timers.Enabled(TimerComputer) && a.game.ComputerAction == caRoll)) {
      a.game.Timers.Stop(TimerDice);
    }
  });
  app.RegisterScreen(ssBoard, {{}, BoardClick, [](App& a, int x, int y) {
                                 if (MouseOverDice(a.ui, x, y) && !a.game.Timers.Paused()) {
                                   a.game.Timers.Start(TimerDice);
                                 }
                               }});
  for (TimerId id : {TimerComputer, Timer_Build, Timer_Mortgage, Timer_Propose}) {
    app.SetTimerHandler(id, [id](App& a) { GameTimer(a, id); });
  }
  // The glide timer (1 ms) runs only while an offered picture is on its way.
  app.SetTimerHandler(TimerTradeAnim, [](App& a) {
    if (!TradeGlideTick(a.ui)) a.game.Timers.Stop(TimerTradeAnim);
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

void App::SendCommand(std::string_view text) {
  // Without a session a command goes nowhere, not even here.
  if (sendCommand) sendCommand(text);
}

void App::TradeLandAdded(int side, int square) {
  AddTradePicture(ui, side, square);
  if (!game.Timers.Paused()) game.Timers.Start(TimerTradeAnim);
}

void App::TradeLandsCleared(int side) {
  ClearTradePictures(ui, side);
}

}  // namespace kelvaro

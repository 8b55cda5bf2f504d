// The headless clock's checking mode: a frame tick that changes the game in a
// way the quick look at waiting frames does not see is reported.
#include "sim/headless_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/board_file.h"
#include "core/game.h"
#include "core/game_clock.h"

namespace kelvaro::sim {
namespace {

// A shell that changes the game on every board redraw, which no real shell
// does: the quick look compares only what the board tick itself may set.
class MeddlingShell : public Shell {
 public:
  Game* game = nullptr;
  void RedrawBoard() override { game->Pot += 1; }
};

Game ComputerGame() {
  Game g;
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  g.StartMoney = 1500;
  SetUpNewPlayers(g);
  g.Squares = ReadBoardFile(BoardFilePath(dir ? dir : ".", "space"));
  g.PlayerCount = 2;
  g.CurrentPlayer = 1;
  g.ScreenState = ssBoard;
  g.NoGameRunning = 0;
  for (TPlayer& p : g.Players) p.Human = 0;
  g.Random.Seed(7);
  StopWindowTimers(g);
  g.Timers.Stop(TimerDice);
  return g;
}

struct Checking {
  explicit Checking(bool on) { CheckClockShortcuts(on); }
  ~Checking() { CheckClockShortcuts(false); }
};

TEST(HeadlessClock, CheckingFindsAFrameTheQuickLookTookForIdle) {
  Game g = ComputerGame();
  MeddlingShell shell;
  shell.game = &g;
  g.shell = &shell;
  Checking checking(true);
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000; ++i) StepClock(g);
      },
      std::logic_error);
  // Without checking the quick look is trusted: the shell's changes go unseen.
  Game quiet = ComputerGame();
  shell.game = &quiet;
  quiet.shell = &shell;
  CheckClockShortcuts(false);
  EXPECT_NO_THROW({
    for (int i = 0; i < 1000; ++i) StepClock(quiet);
  });
}

}  // namespace
}  // namespace kelvaro::sim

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
  g.TurnScreen = ssBoard;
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

// A walk taken in one go stops at the clock's limit: its steps due by then are
// taken, as the plain clock takes them one by one, and the rest follows alike;
// from the roll (the first step at the frame's pace) and from within the walk.
TEST(HeadlessClock, AWalkInOneGoStopsAtTheLimit) {
  Game g = ComputerGame();
  for (const bool atTheRoll : {true, false}) {
    auto there = [&] {
      return atTheRoll ? g.ComputerAction == 1 && g.Timers.Enabled(TimerComputer)  // caRoll
                       : g.TokenMoving == 1 && g.Timers.Interval(DXTimer) == 300;
    };
    for (int i = 0; i < 1000 && !there(); ++i) ASSERT_TRUE(StepClock(g));
    ASSERT_TRUE(there());
    const TimerSet::Millis due = *g.Timers.NextDue();
    for (const TimerSet::Millis limit :
         {due, due + 1, due + 30, due + 299, due + 330, due + 900, due + 9000}) {
      Game quick = g;
      Game plain = g;
      ASSERT_TRUE(StepClockThroughWalk(quick, limit));
      ASSERT_TRUE(StepClock(plain));
      while (plain.TokenMoving == 1 && *plain.Timers.NextDue() <= limit) {
        ASSERT_TRUE(StepClock(plain));
      }
      EXPECT_TRUE(quick == plain) << atTheRoll << " " << limit - due;
      EXPECT_LE(quick.Timers.Now(), limit);
      if (quick.TokenMoving == 0) continue;
      // The rest of the walk.
      ASSERT_TRUE(StepClockThroughWalk(quick, limit + 100000));
      while (plain.TokenMoving == 1) ASSERT_TRUE(StepClock(plain));
      EXPECT_TRUE(quick == plain) << atTheRoll << " " << limit - due;
    }
  }
}

// A turn's firings in one call leave the game at every change of turn as the
// calls one by one do, a stall limit that cuts a turn short included.
TEST(HeadlessClock, ATurnInOneGoIsTheCallsOneByOne) {
  for (const TimerSet::Millis limit : {TimerSet::Millis{30 * 60 * 1000}, TimerSet::Millis{4000}}) {
    Game quick = ComputerGame();
    Game plain = ComputerGame();
    TimerSet::Millis start = 0;
    for (int turn = 0; turn < 200 && quick.Winner == 0; ++turn) {
      const int player = quick.CurrentPlayer;
      const bool aliveQuick = StepClockThroughTurn(quick, start + limit);
      bool alivePlain = true;
      while (alivePlain) {
        alivePlain = StepClockThroughWalk(plain, start + limit);
        if (plain.CurrentPlayer != player || plain.Winner != 0) break;
        if (plain.Timers.Now() > start + limit) break;
        const auto due = plain.Timers.NextDue();
        if (!due || *due > start + limit) break;
      }
      ASSERT_EQ(aliveQuick, alivePlain) << turn;
      ASSERT_TRUE(quick == plain) << "turn " << turn << ", limit " << limit;
      if (quick.CurrentPlayer != player) start = quick.Timers.Now();
      if (quick.Timers.Now() > start + limit) break;  // stalled
    }
  }
}

}  // namespace
}  // namespace kelvaro::sim

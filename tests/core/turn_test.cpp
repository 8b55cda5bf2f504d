#include "core/turn.h"

#include <map>
#include <vector>

#include "core/actions.h"
#include "core/landing.h"
#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;
using testing::Walk;

struct WalkCase {
  int from, d1, d2, to, bonus;
};

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, EndsOnTargetWithStartBonus) {
  const WalkCase c = GetParam();
  Game g = BoardGame();
  g.Current().Position = c.from;
  RollDice(g, false, c.d1, c.d2);
  EXPECT_EQ(g.DiceSum, c.d1 + c.d2);
  EXPECT_EQ(g.TargetSquare, c.to);
  EXPECT_FALSE(g.Actions[actDice].Enabled);
  EXPECT_FALSE(g.Actions[actDice].Visible);
  EXPECT_TRUE(g.Actions[actNext].Visible);
  Walk(g);
  EXPECT_EQ(g.Current().Position, c.to);
  EXPECT_EQ(g.Current().Money, 1500 + c.bonus);
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, WalkTest,
    ::testing::Values(WalkCase{37, 2, 3, 2, 300},  // 38, 39, 0 (+300), 1, 2
                      WalkCase{33, 3, 4, 0, 600},  // ending on Start: the step and the square
                      WalkCase{0, 6, 6, 12, 0},    // double sixes are an ordinary roll
                      WalkCase{39, 1, 1, 1, 300},  // from the last square
                      WalkCase{10, 1, 2, 13, 0}));

TEST(Turn, StepTokenSlowsTheFrameWhileWalking) {
  Game g = BoardGame();
  RollDice(g, false, 1, 2);
  StepToken(g);
  EXPECT_EQ(g.Timers.Interval(DXTimer), kStepInterval);
  EXPECT_FALSE(g.Actions[actNext].Visible);
  EXPECT_FALSE(g.Actions[actTrade].Visible);
  Walk(g);
  EXPECT_EQ(g.Timers.Interval(DXTimer), kFrameInterval);
  EXPECT_TRUE(g.Actions[actNext].Visible);
  EXPECT_TRUE(g.Actions[actTrade].Visible);
}

TEST(Turn, RandomDiceComeFromTheGamesGenerator) {
  Game a = BoardGame(), b = BoardGame();
  a.Random.Seed(7);
  b.Random.Seed(7);
  for (int i = 0; i < 50; ++i) {
    RollDice(a, true);
    RollDice(b, true);
    ASSERT_GE(a.Die1, 1);
    ASSERT_LE(a.Die1, 6);
    ASSERT_GE(a.Die2, 1);
    ASSERT_LE(a.Die2, 6);
    ASSERT_EQ(a.Die1, b.Die1);
    ASSERT_EQ(a.Die2, b.Die2);
  }
}

TEST(Turn, ShipSendsToHospitalWithoutStartBonus) {
  Game g = BoardGame();
  g.Current().Position = 25;
  RollDice(g, false, 2, 3);
  Walk(g);
  const TPlayer& p = g.Current();
  EXPECT_EQ(p.Position, kHospitalSquare);
  EXPECT_EQ(p.Money, 1500);
  EXPECT_EQ(p.InHospital, 1);
  EXPECT_EQ(p.HospitalTurns, 3);
  EXPECT_FALSE(g.Actions[actDice].Enabled);
}

struct HospitalCase {
  int money;
  bool card;
  bool payVisible, cardVisible;
};

class HospitalStartTest : public ::testing::TestWithParam<HospitalCase> {};

TEST_P(HospitalStartTest, OffersWhatThePlayerCanUse) {
  const HospitalCase c = GetParam();
  Game g = BoardGame(2);
  g.Actions[actPay].Visible = false;
  g.Actions[actUseCard].Visible = false;
  TPlayer& p = g.Player(2);
  p.Position = kHospitalSquare;
  p.InHospital = 1;
  p.HospitalTurns = 3;
  p.Money = c.money;
  p.HasReleaseCard = c.card ? 1 : 0;
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, 2);
  EXPECT_FALSE(g.Actions[actDice].Enabled);
  EXPECT_TRUE(g.Actions[actWait].Visible);
  EXPECT_EQ(g.Actions[actPay].Visible, c.payVisible);
  EXPECT_EQ(g.Actions[actUseCard].Visible, c.cardVisible);
  EXPECT_FALSE(g.Actions[actNext].Visible);
}

INSTANTIATE_TEST_SUITE_P(Hospital, HospitalStartTest,
                         ::testing::Values(HospitalCase{99, false, false, false},
                                           HospitalCase{99, true, false, true},
                                           HospitalCase{100, false, true, false},
                                           HospitalCase{500, true, true, true}));

TEST(Turn, ThreeWaitsReleaseTheFourthTurnRolls) {
  Game g = BoardGame(2);
  TPlayer& p = g.Player(1);
  p.Position = kHospitalSquare;
  p.InHospital = 1;
  p.HospitalTurns = 3;
  g.CurrentPlayer = 2;
  for (int wait = 1; wait <= 3; ++wait) {
    NextPlayer(g);
    ASSERT_EQ(g.CurrentPlayer, 1);
    ASSERT_TRUE(g.Actions[actWait].Visible) << "wait " << wait;
    ASSERT_FALSE(g.Actions[actDice].Enabled);
    WaitTurn(g);
    EXPECT_TRUE(g.Actions[actNext].Visible);
    EXPECT_EQ(p.InHospital, wait < 3 ? 1 : 0);
    NextPlayer(g);  // player 2's turn
  }
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_TRUE(g.Actions[actDice].Enabled);
  EXPECT_TRUE(g.Actions[actDice].Visible);
  EXPECT_FALSE(g.Actions[actWait].Visible);
  EXPECT_EQ(p.Position, kHospitalSquare);
}

TEST(Turn, PayingLeavesHospitalAndTheMoneyLeavesTheGame) {
  Game g = BoardGame();
  TPlayer& p = g.Current();
  p.InHospital = 1;
  p.HospitalTurns = 2;
  g.Pot = 40;
  Trigger(g, actPay);
  EXPECT_EQ(p.Money, 1400);
  EXPECT_EQ(g.Pot, 40);
  EXPECT_EQ(p.InHospital, 0);
  EXPECT_EQ(p.HospitalTurns, 0);
  EXPECT_TRUE(g.Actions[actDice].Enabled && g.Actions[actDice].Visible);
  EXPECT_FALSE(g.Actions[actPay].Visible || g.Actions[actWait].Visible ||
               g.Actions[actUseCard].Visible || g.Actions[actNext].Visible);
}

TEST(Turn, ReleaseCardIsUsedUp) {
  Game g = BoardGame();
  TPlayer& p = g.Current();
  p.InHospital = 1;
  p.HospitalTurns = 3;
  p.HasReleaseCard = 1;
  Trigger(g, actUseCard);
  EXPECT_EQ(p.HasReleaseCard, 0);
  EXPECT_EQ(p.InHospital, 0);
  EXPECT_EQ(p.Money, 1500);
  EXPECT_TRUE(g.Actions[actDice].Enabled && g.Actions[actDice].Visible);
}

struct SkipCase {
  std::vector<int> bankrupt;
  int from, to;
};

class SkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipTest, TurnPassesOverBankruptPlayers) {
  const SkipCase c = GetParam();
  Game g = BoardGame(4);
  for (int b : c.bankrupt) g.Player(b).Bankrupt = 1;
  g.CurrentPlayer = c.from;
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, c.to);
  EXPECT_EQ(g.Winner, 0);
  EXPECT_TRUE(g.Actions[actDice].Enabled && g.Actions[actDice].Visible);
}

INSTANTIATE_TEST_SUITE_P(Order, SkipTest,
                         ::testing::Values(SkipCase{{}, 1, 2}, SkipCase{{}, 4, 1},
                                           SkipCase{{2, 3}, 1, 4}, SkipCase{{2, 3}, 4, 1},
                                           SkipCase{{1}, 4, 2}, SkipCase{{3, 4}, 2, 1}));

TEST(Turn, NextPlayerWrapsWhenThePlayerCountDropsBelowTheOneOnTurn) {
  Game g = BoardGame(4);
  g.CurrentPlayer = 4;
  g.PlayerCount = 2;
  NextPlayer(g);
  EXPECT_EQ(g.CurrentPlayer, 1);
}

TEST(Turn, PreviousSquareCanStillBeBought) {
  Game g = BoardGame(2);
  g.Player(2).Position = 8;
  NextPlayer(g);
  EXPECT_TRUE(g.Actions[actBuyLand].Enabled);
  g.Player(1).Position = 4;  // not for sale
  NextPlayer(g);
  EXPECT_FALSE(g.Actions[actBuyLand].Enabled);
}

TEST(Turn, NetworkTurnHidesTheCursorOfTheOthers) {
  testing::RecordingShell shell;
  Game g = BoardGame(2);
  g.shell = &shell;
  g.NetworkGame = 1;
  g.LocalSlot = 1;
  NextPlayer(g);
  EXPECT_EQ(shell.cursor, CursorKind::Hidden);
  NextPlayer(g);
  EXPECT_EQ(shell.cursor, CursorKind::Hand);
}

TEST(Turn, ComputerInHospitalPrefersCardThenPayThenWait) {
  Game g = BoardGame(2);
  TPlayer& p = g.Player(2);
  p.Human = 0;
  p.InHospital = 1;
  p.HospitalTurns = 3;
  p.HasReleaseCard = 1;
  NextPlayer(g);
  EXPECT_EQ(g.ComputerAction, 4);
  EXPECT_TRUE(g.Timers.Enabled(TimerComputer));
  p.HasReleaseCard = 0;
  g.Actions[actUseCard].Visible = false;
  g.CurrentPlayer = 1;
  NextPlayer(g);
  EXPECT_EQ(g.ComputerAction, 5);
  p.Money = 50;
  g.Actions[actPay].Visible = false;
  g.CurrentPlayer = 1;
  NextPlayer(g);
  EXPECT_EQ(g.ComputerAction, 6);
}

TEST(BoardTick, EndTurnFollowsMoneyAndPayShowsOnlyBeforeTheRoll) {
  Game g = BoardGame();
  TPlayer& p = g.Current();
  g.Actions[actNext].Visible = true;
  p.Money = -1;
  BoardTick(g);
  EXPECT_FALSE(g.Actions[actNext].Enabled);
  p.Money = 0;
  BoardTick(g);
  EXPECT_TRUE(g.Actions[actNext].Enabled);

  p.InHospital = 1;
  p.Money = 100;
  BoardTick(g);
  EXPECT_FALSE(g.Actions[actPay].Visible);  // the turn has already ended
  g.Actions[actNext].Visible = false;
  BoardTick(g);
  EXPECT_TRUE(g.Actions[actPay].Visible);
}

TEST(BoardTick, StopsIdleComputerTimers) {
  Game g = BoardGame();
  for (TimerId t : {TimerComputer, Timer_Build, Timer_Mortgage, Timer_Propose}) g.Timers.Start(t);
  g.ComputerAction = 3;
  BoardTick(g);
  EXPECT_TRUE(g.Timers.Enabled(TimerComputer));
  EXPECT_FALSE(g.Timers.Enabled(Timer_Build));
  EXPECT_FALSE(g.Timers.Enabled(Timer_Mortgage));
  EXPECT_FALSE(g.Timers.Enabled(Timer_Propose));
}

TEST(FrameTick, RoutineOfANewStateRunsInTheSameTick) {
  struct ToBoard : testing::RecordingShell {
    View* v = nullptr;
    void ScreenRoutine(std::uint8_t state) override {
      RecordingShell::ScreenRoutine(state);
      v->ScreenState = ssBoard;
    }
  } shell;
  Game g = BoardGame();
  View v;
  shell.v = &v;
  g.shell = &shell;
  v.ScreenState = ssOptions;
  FrameTick(g, v);
  EXPECT_EQ(shell.screens, std::vector<std::uint8_t>{ssOptions});
  EXPECT_EQ(shell.redraws, 1);  // the board tick ran after the options routine
}

// Each routine may switch the screen: the new state's routine runs in the
// same tick when it comes later in the order logo, main menu, new game, local
// set-up, multiplayer, session list, host set-up, join, lobby, options,
// board, trade, build; the intro's comes before all of them.
TEST(FrameTick, RoutinesFollowTheStateInTheirOrder) {
  struct Case {
    std::uint8_t start;
    std::map<std::uint8_t, std::uint8_t> switches;  // routine's state -> state it sets
    std::vector<std::uint8_t> routines;
    std::uint8_t end;
  };
  const Case cases[] = {
      {ssLogo, {}, {ssLogo}, ssLogo},
      {ssIntro, {{ssIntro, ssMainMenu}}, {ssIntro, ssMainMenu}, ssMainMenu},
      {ssIntro, {}, {ssIntro}, ssIntro},
      {ssLogo, {{ssLogo, ssOptions}, {ssOptions, ssTrade}}, {ssLogo, ssOptions, ssTrade}, ssTrade},
      {ssBuild, {{ssBuild, ssLogo}}, {ssBuild}, ssLogo},
      {ssTrade, {{ssTrade, ssTrade}}, {ssTrade}, ssTrade},
      {ssLobby, {{ssLobby, ssHostSetup}}, {ssLobby}, ssHostSetup},
      {ssNewGame,
       {{ssNewGame, ssLocalSetup}, {ssLocalSetup, ssNewGame}},
       {ssNewGame, ssLocalSetup},
       ssNewGame},
      {ssNone, {}, {}, ssNone},
      {7, {}, {}, 7},
      {200, {}, {}, 200},
  };
  for (const Case& c : cases) {
    // A routine that switches to a game screen opens it for the turn too.
    struct Switching : testing::RecordingShell {
      Game* g = nullptr;
      View* v = nullptr;
      const std::map<std::uint8_t, std::uint8_t>* switches = nullptr;
      void ScreenRoutine(std::uint8_t state) override {
        RecordingShell::ScreenRoutine(state);
        if (const auto it = switches->find(state); it != switches->end()) {
          v->ScreenState = it->second;
          if (GameScreen(it->second)) g->TurnScreen = it->second;
        }
      }
    } shell;
    Game g = BoardGame();
    View v;
    shell.g = &g;
    shell.v = &v;
    shell.switches = &c.switches;
    g.shell = &shell;
    v.ScreenState = c.start;
    if (GameScreen(c.start)) g.TurnScreen = c.start;
    FrameTick(g, v);
    EXPECT_EQ(shell.screens, c.routines) << "from state " << int{c.start};
    EXPECT_EQ(v.ScreenState, c.end) << "from state " << int{c.start};
  }
}

TEST(FrameTick, TokenWalksOnAnyScreen) {
  Game g = BoardGame();
  RollDice(g, false, 1, 1);
  g.TurnScreen = ssTrade;
  FrameTick(g);
  EXPECT_EQ(g.Current().Position, 1);
  FrameTick(g);
  EXPECT_EQ(g.Current().Position, 2);
  EXPECT_EQ(g.TokenMoving, 0);
}

// The steps of a walk before its last, taken at once, leave the game as the
// single steps do: every start and target square, in and out of hospital.
TEST(Turn, PlainStepsAtOnceAreTheSingleSteps) {
  for (const std::uint8_t inHospital : {0, 1}) {
    for (int from = 0; from < kSquareCount; ++from) {
      for (int to = 0; to < kSquareCount; ++to) {
        Game g = BoardGame();
        g.Current().Position = from;
        g.Current().InHospital = inHospital;
        g.TargetSquare = to;
        g.TokenMoving = 1;
        g.Actions[actNext].Visible = true;
        g.Actions[actTrade].Visible = true;
        g.Timers.SetInterval(DXTimer, kStepInterval);
        const int left = PlainStepsLeft(g);
        ASSERT_EQ(left, to > from ? to - from : to - from + kSquareCount) << from << " " << to;
        Game stepped = g;
        for (int n = 1; n < left; ++n) {
          StepToken(stepped);
          Game atOnce = g;
          StepTokenPlain(atOnce, n);
          ASSERT_TRUE(atOnce == stepped) << from << " " << to << " " << n << " " << +inHospital;
        }
      }
    }
  }
}

// Walks whose steps are not all alike are left to StepToken.
TEST(Turn, NoPlainStepsForOtherWalks) {
  struct Case {
    const char* what;
    void (*change)(Game&);
  };
  const Case cases[] = {
      {"backwards", [](Game& g) { g.MovingBack = 1; }},
      {"no walk", [](Game& g) { g.TokenMoving = 0; }},
      {"off the board", [](Game& g) { g.Current().Position = kSquareCount; }},
      {"below the board", [](Game& g) { g.Current().Position = -1; }},
      {"target off the board", [](Game& g) { g.TargetSquare = kSquareCount; }},
  };
  for (const Case& c : cases) {
    Game g = BoardGame();
    g.Current().Position = 3;
    g.TargetSquare = 9;
    g.TokenMoving = 1;
    g.Timers.SetInterval(DXTimer, kStepInterval);
    ASSERT_EQ(PlainStepsLeft(g), 6);
    c.change(g);
    EXPECT_EQ(PlainStepsLeft(g), 0) << c.what;
  }
}

}  // namespace
}  // namespace kelvaro

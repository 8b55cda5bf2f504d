#include "core/computer.h"

#include <gtest/gtest.h>

#include "core/computer_rating.h"
#include "core/game.h"
#include "core/trade.h"
#include "property_fixture.h"

namespace kelvaro {
namespace {

using test::MakeGame;
using test::Own;

// Player 1 is the computer on turn.
Game ComputerGame() {
  Game g = MakeGame();
  g.Player(1).Human = 0;
  return g;
}

void RunBuildTimer(Game& g) {
  for (int i = 0; i < 4 && g.Timers.Enabled(Timer_Build); ++i) Timer_BuildTimer(g);
}

TEST(Computer, BuildLevelsKeep200InHand) {
  struct Case {
    int money;
    int houses;  // on every square before
    bool builds;
    int level;
  };
  const Case cases[] = {
      {1000, 0, true, 2},  // 300 + 200 and 600 + 200 fit, 900 + 200 does not
      {450, 0, false, 0},  // level 1 needs 500
      {500, 0, true, 1},  {1700, 0, true, 5},
      {499, 2, false, 0},                     // level 3 needs 100 * (9 - 6) + 200
      {500, 2, true, 3},  {800, 2, true, 4},  // 100 * (3*4 - 6) + 200 = 800
  };
  for (const Case& c : cases) {
    Game g = ComputerGame();
    Own(g, 1, {11, 13, 14});
    for (int s : {11, 13, 14}) {
      g.Square(s).HouseCost = 100;
      g.Square(s).Houses = static_cast<std::int8_t>(c.houses);
    }
    g.Player(1).Money = c.money;
    SCOPED_TRACE(c.money);
    ASSERT_EQ(PlanBuild(g, 3), c.builds);
    if (!c.builds) continue;
    EXPECT_EQ(g.BuildTarget, c.level);
    EXPECT_EQ(g.SelectedSquare, 11);
    g.TurnScreen = ssBuild;
    g.Timers.Start(Timer_Build);
    RunBuildTimer(g);
    for (int s : {11, 13, 14}) EXPECT_EQ(g.Square(s).Houses, c.level);
    EXPECT_EQ(g.Player(1).Money, c.money - 3 * 100 * (c.level - c.houses));
    EXPECT_EQ(g.TurnScreen, ssBoard);
    EXPECT_EQ(g.BuildTarget, -1);
    EXPECT_FALSE(g.Timers.Enabled(Timer_Build));
  }
}

TEST(Computer, StepBuildsOnTheLowestCompleteGroupBeforeEndingItsTurn) {
  Game g = ComputerGame();
  Own(g, 1, {1, 3, 37, 39});
  g.Actions[actNext] = {true, true};
  g.Actions[actDice] = {false, false};
  ComputerStep(g);
  EXPECT_EQ(g.TurnScreen, ssBuild);
  EXPECT_EQ(g.BuildGroup, 1);
  EXPECT_TRUE(g.Timers.Enabled(Timer_Build));
  EXPECT_EQ(g.ComputerAction, 0);
}

TEST(Computer, SaleTargets) {
  struct Case {
    int money;
    std::array<int, 3> houses;
    int target;
    int moneyAfter;
  };
  const Case cases[] = {
      {-50, {3, 3, 3}, 2, 100},     // one level brings back 150
      {-400, {3, 3, 3}, 1, -100},   // 3*3*100/2 = 450 covers, 3*2*100/2 = 300 does not
      {-1000, {3, 3, 3}, 0, -550},  // not even all of it covers: sell everything
      {-50, {1, 1, 1}, 0, 100},    {-50, {0, 2, 0}, 0, 50},  // the reference square is empty
      {-50, {1, 3, 2}, 1, 100},  // uneven: never below the emptiest square
  };
  for (const Case& c : cases) {
    Game g = ComputerGame();
    Own(g, 1, {11, 13, 14});
    const int squares[] = {11, 13, 14};
    for (int i = 0; i < 3; ++i) {
      g.Square(squares[i]).HouseCost = 100;
      g.Square(squares[i]).Houses = static_cast<std::int8_t>(c.houses[i]);
    }
    g.Player(1).Money = c.money;
    SCOPED_TRACE(c.money);
    PlanSale(g, 3);
    EXPECT_EQ(g.BuildTarget, c.target);
    EXPECT_EQ(g.TurnScreen, ssBuild);
    RunBuildTimer(g);
    for (int s : squares) {
      EXPECT_GE(g.Square(s).Houses, 0);
      EXPECT_LE(g.Square(s).Houses,
                std::max(c.target, c.houses[static_cast<std::size_t>(s == 11   ? 0
                                                                     : s == 13 ? 1
                                                                               : 2)]));
    }
    EXPECT_EQ(g.Player(1).Money, c.moneyAfter);
  }
}

TEST(Computer, DebtWithHousesAndNothingToMortgageSells) {
  Game g = ComputerGame();
  Own(g, 1, {11, 13, 14});
  for (int s : {11, 13, 14}) g.Square(s).Houses = 3;
  g.Player(1).Money = -50;
  ComputerStep(g);
  EXPECT_EQ(g.BuildGroup, 3);
  EXPECT_EQ(g.BuildTarget, 2);
  EXPECT_EQ(g.TurnScreen, ssBuild);
}

TEST(Computer, MortgageOrderStopsOnceTheDebtIsCovered) {
  for (int price12 : {98, 100, 150}) {
    Game g = ComputerGame();
    Own(g, 1, {1, 12, 5});
    g.Square(12).Price = price12;
    g.Player(1).Money = -50;
    ASSERT_TRUE(HasMortgageable(g));
    ComputerStep(g);
    EXPECT_EQ(g.ComputerAction, caTrade);
    EXPECT_EQ(g.ComputerMortgaging, 1);
    OpenTrade(g);  // what the action does
    const bool second = price12 / 2 < 50;
    ASSERT_EQ(g.OwnSide.Count, second ? 2 : 1) << price12;
    EXPECT_EQ(g.OwnSide.Lands[0], 12);
    if (second) {
      EXPECT_EQ(g.OwnSide.Lands[1], 1);
    }
    EXPECT_TRUE(g.Timers.Enabled(Timer_Mortgage));
    Timer_MortgageTimer(g);
    EXPECT_EQ(g.TurnScreen, ssBoard);
    EXPECT_EQ(g.Player(1).Money, -50 + price12 / 2 + (second ? g.Square(1).Price / 2 : 0));
    EXPECT_EQ(g.Square(5).Mortgaged, 0);
  }
}

TEST(Computer, PaysOffMortgagesStarportsFirstKeeping200) {
  Game g = ComputerGame();
  Own(g, 1, {12, 6, 15});
  for (int s : {12, 6, 15}) g.Square(s).Mortgaged = 1;
  // 15 costs 125 to release, 6 costs 80, 12 costs 110.
  g.Player(1).Money = 125 + 80 + 200;
  g.Actions[actNext] = {true, true};
  g.Actions[actDice] = {false, false};
  ComputerStep(g);
  EXPECT_EQ(g.ComputerAction, caTrade);
  EXPECT_EQ(g.ComputerMortgaging, 0);
  OpenTrade(g);
  EXPECT_EQ(g.MortgageMode, 0);
  ASSERT_EQ(g.OwnSide.Count, 2);
  EXPECT_EQ(g.OwnSide.Lands[0], 15);
  EXPECT_EQ(g.OwnSide.Lands[1], 6);
  Timer_MortgageTimer(g);
  EXPECT_EQ(g.Player(1).Money, 200);
  EXPECT_EQ(g.Square(12).Mortgaged, 1);
}

TEST(Computer, GoesBankruptWhenNothingIsLeft) {
  Game g = ComputerGame();
  Own(g, 1, {6, 8, 28});
  for (int s : {6, 8, 28}) g.Square(s).Mortgaged = 1;
  Own(g, 2, {9});
  g.Player(1).Money = -10;
  EXPECT_FALSE(HasMortgageable(g));
  ComputerStep(g);
  EXPECT_EQ(g.Player(1).Bankrupt, 1);
  EXPECT_EQ(g.ComputerAction, caFinish);
  EXPECT_TRUE(g.Timers.Enabled(TimerComputer));
  for (int s : {6, 8, 28}) {
    EXPECT_EQ(g.Square(s).Owner, 0);
    EXPECT_EQ(g.Square(s).OwnerName.text(), "");
    EXPECT_EQ(g.Square(s).Mortgaged, 0);
    EXPECT_EQ(g.Square(s).Sold, 0);
  }
  EXPECT_EQ(g.Square(9).Owner, 2);
}

TEST(Computer, UnevenGroupIsSoldNotMortgagedForever) {
  // Houses on one square only: the bank takes none of the group's squares,
  // so the computer must sell first.
  Game g = ComputerGame();
  Own(g, 1, {11, 13, 14});
  g.Square(13).Houses = 2;
  g.Player(1).Money = -50;
  EXPECT_FALSE(HasMortgageable(g));
  ComputerStep(g);
  EXPECT_EQ(g.TurnScreen, ssBuild);
  EXPECT_EQ(g.BuildTarget, 0);
}

TEST(Computer, StepChoosesTheActionInOrder) {
  struct Case {
    const char* what;
    bool buy, dice, next, news, alien, busy;
    int want;
  };
  const Case cases[] = {
      {"buy", true, false, false, false, false, false, caBuy},
      {"news card replaces buy", true, false, false, true, false, false, caCardOK},
      {"alien card waits for buy", true, false, false, false, true, false, caBuy},
      {"alien card", false, false, false, false, true, false, caCardOK},
      {"dice", false, true, false, false, false, false, caRoll},
      {"buy before dice", true, true, false, false, false, false, caBuy},
      {"end turn", false, false, true, false, false, false, caNext},
      {"busy", true, true, true, true, true, true, caRoll},
  };
  for (const Case& c : cases) {
    Game g = ComputerGame();
    g.Actions[actBuyLand] = {c.buy, c.buy};
    g.Actions[actDice] = {c.dice, c.dice};
    g.Actions[actNext] = {c.next, c.next};
    g.NewsDeck.Current = c.news ? 3 : 0;
    g.AlienDeck.Current = c.alien ? 4 : 0;
    if (c.busy) {
      g.ComputerAction = caRoll;
      g.Timers.Start(TimerComputer);
    }
    ComputerStep(g);
    EXPECT_EQ(g.ComputerAction, c.want) << c.what;
    EXPECT_TRUE(g.Timers.Enabled(TimerComputer)) << c.what;
  }
  Game human = MakeGame();
  human.Actions[actDice] = {true, true};
  ComputerStep(human);
  EXPECT_EQ(human.ComputerAction, 0);
}

TEST(Computer, HospitalChoice) {
  struct Case {
    bool card, pay, wait;
    int want;
  };
  const Case cases[] = {{true, true, true, caUseCard},
                        {false, true, true, caPay},
                        {false, false, true, caWait},
                        {true, false, true, caUseCard}};
  for (const Case& c : cases) {
    Game g = ComputerGame();
    g.Actions[actUseCard] = {true, c.card};
    g.Actions[actPay] = {true, c.pay};
    g.Actions[actWait] = {true, c.wait};
    ComputerHospitalDecision(g);
    EXPECT_EQ(g.ComputerAction, c.want);
    EXPECT_TRUE(g.Timers.Enabled(TimerComputer));
  }
}

TEST(Computer, RatingTables) {
  Game g = MakeGame();
  // Reference squares: 11 (three-square), 1 (two-square), 5 (starports), 12 (utilities).
  auto r = [&](int s, int i) { return g.Square(s).Rent[static_cast<std::size_t>(i)]; };
  auto price = [&](int s) { return g.Square(s).Price; };
  struct Case {
    int group;
    std::vector<int> computer, human;
    LandRating want;
  };
  const std::vector<Case> cases = {
      {3, {11, 13, 14}, {}, {r(11, 4), 0}},
      {3, {11, 13}, {14}, {r(11, 4), r(11, 5)}},
      {3, {13}, {11, 14}, {r(11, 5), r(11, 4)}},
      {3, {}, {}, {0, 0}},
      {3, {14}, {}, {price(11), 0}},
      {3, {}, {11, 13, 14}, {0, r(11, 4)}},
      {1, {3}, {}, {2 * price(1), 0}},
      {8, {37}, {39}, {r(37, 5), r(37, 5)}},
      {8, {}, {39}, {0, 2 * price(37)}},
      {9, {5, 15, 25, 35}, {}, {2 * r(5, 4), 0}},
      {9, {5, 15}, {25}, {3 * r(5, 3), 2 * r(5, 4)}},
      {9, {35}, {5, 15, 25}, {2 * r(5, 4), 3 * r(5, 3)}},
      {9, {}, {5, 15}, {0, price(5)}},
      {10, {28}, {12}, {3 * price(12), 3 * price(12)}},
      {11, {28}, {}, {2 * price(12), 0}},
      {11, {}, {12, 28}, {0, 3 * price(12)}},
      {0, {}, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    Game h = g;
    Own(h, 2, std::initializer_list<int>{});
    for (int s : c.computer) Own(h, 2, {s});
    for (int s : c.human) Own(h, 1, {s});
    EXPECT_EQ(RateLandForComputer(h, 2, 1, c.group), c.want)
        << "group " << c.group << " m=" << c.computer.size() << " l=" << c.human.size();
  }
}

}  // namespace
}  // namespace kelvaro

/*
 * Exercises the computer player by setting up a small position, letting it look at the game once,
 * and checking the plan it made and the commands it applied. Some moves, such as opening a
 * building sale or going bankrupt, come out of the look itself; the rest wait for a timer, so a
 * test must advance the clock before it can see them. The shared table keeps the game, the timers
 * and a log of applied commands, and every test or case starts from a fresh one. Flags, money and
 * ownership must be set before the look, because the plan is made from them. The last test needs
 * no table and checks the trade ratings directly.
 */
#include "core/computer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "clock/timer_pacing.h"
#include "core/computer_rating.h"
#include "core/game.h"
#include "core/order.h"
#include "core/trade.h"
#include "property_fixture.h"

namespace kelvaro {
namespace {

using test::MakeGame;
using test::Own;

// A game whose order plays the computer (player 1, on turn); its timers fire
// when the test says.
struct Table {
  // Members are built in the order they are declared: pace refers to timers, and order is given
  // both g and pace, so those three must stay above order.
  Game g = MakeGame();
  TimerSet timers;
  TimerPacing pace{timers};
  GameOrder order{g, pace, 7};
  std::vector<std::string> applied;  // "SLOT TEXT", in order

  Table() {
    // Starts with no timer running, so that NextDue finds only the ones started by the moves under
    // test.
    for (int i = 0; i < kTimerCount; ++i) timers.Stop(static_cast<TimerId>(i));
    g.Player(1).Human = 0;
    // The callback holds this table's address, so a Table must not be copied or moved once it is
    // built.
    order.applied = [this](int by, const Command& c) {
      applied.push_back(std::to_string(by) + " " + EncodeCommand(c));
    };
  }
  const ComputerPlan& plan() const { return order.computer().plan(); }
  void Look() { order.ComputerLooks(); }
  // Fires the computer's timers one due time after another while `more`.
  void RunWhile(const std::function<bool()>& more, int limit = 50) {
    // Ends quietly in three cases: the condition no longer holds, no timer is running, or the
    // limit is used up. Callers therefore have to check the result themselves. The condition is
    // tested only between two due times.
    for (int i = 0; i < limit && more(); ++i) {
      const auto due = timers.NextDue();
      if (!due) return;
      timers.AdvanceTo(*due, [&](TimerId id) {
        // Timers that belong to no pause still move the clock forward but are not passed on to the
        // order.
        if (const auto pause = PauseOf(id)) order.PauseOver(*pause);
      });
    }
  }
  // Until the command with `key` was applied.
  void RunUntil(std::string_view key) {
    // Only entries added from here on count, so a command with the same key applied earlier does
    // not end the run at once.
    const std::size_t before = applied.size();
    RunWhile([&] {
      for (std::size_t i = before; i < applied.size(); ++i) {
        // Skips the player digit and the space: "1 CBH 11" gives "CBH". This holds for one-digit
        // player numbers only.
        if (applied[i].substr(2, 3) == key) return false;
      }
      return true;
    });
  }
};

// A level is bought for the whole group of three, so going from h to n houses costs 3 * 100 * (n -
// h), and 200 must remain after it. The highest level that fits is the target; if not even the
// next one fits, the computer ends its turn instead.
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
    Table t;
    Game& g = t.g;
    Own(g, 1, {11, 13, 14});
    for (int s : {11, 13, 14}) {
      g.Square(s).HouseCost = 100;
      g.Square(s).Houses = static_cast<std::int8_t>(c.houses);
    }
    g.Player(1).Money = c.money;
    g.Actions[actNext] = {true, true};
    g.Actions[actDice] = {false, false};
    SCOPED_TRACE(c.money);
    // The look itself selects the group by its first square and opens the build screen; no house
    // is built until the timer fires.
    t.Look();
    if (!c.builds) {
      EXPECT_EQ(t.plan().Action, caNext);
      EXPECT_EQ(g.TurnScreen, ssBoard);
      continue;
    }
    EXPECT_EQ(t.applied, std::vector<std::string>{"1 CBH 11"});
    EXPECT_EQ(t.plan().BuildTarget, c.level);
    EXPECT_EQ(g.SelectedSquare, 11);
    EXPECT_EQ(g.TurnScreen, ssBuild);
    // One square is brought to the target at each step, and the timer stops after the third.
    t.RunWhile([&] { return t.timers.Enabled(BuildTimer); });
    const std::string step = "1 CBL " + std::to_string(c.level);
    EXPECT_EQ(t.applied, (std::vector<std::string>{"1 CBH 11", step, step, step}));
    for (int s : {11, 13, 14}) EXPECT_EQ(g.Square(s).Houses, c.level);
    // With 1000 and a target of 2 from empty squares this is 1000 - 3 * 100 * 2 = 400.
    EXPECT_EQ(g.Player(1).Money, c.money - 3 * 100 * (c.level - c.houses));
    EXPECT_EQ(g.TurnScreen, ssBoard);
    EXPECT_EQ(t.plan().BuildTarget, -1);
  }
}

// Squares 1 and 3 form one complete group, 37 and 39 another. Ending the turn is allowed as well,
// yet no action may be planned while building is under way, or the turn would pass before the
// houses are up.
TEST(Computer, StepBuildsOnTheLowestCompleteGroupBeforeEndingItsTurn) {
  Table t;
  Own(t.g, 1, {1, 3, 37, 39});
  t.g.Actions[actNext] = {true, true};
  t.g.Actions[actDice] = {false, false};
  t.Look();
  EXPECT_EQ(t.g.TurnScreen, ssBuild);
  EXPECT_EQ(t.plan().BuildGroup, 1);
  EXPECT_TRUE(t.timers.Enabled(BuildTimer));
  EXPECT_EQ(t.plan().Action, 0);
}

// Houses sell for half their cost, here 50 each. The target is the level that the group's squares
// are brought down to, and it may leave a debt: -400 with three houses each goes to level 1, which
// sells six houses and ends at -400 + 300 = -100.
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
    Table t;
    Game& g = t.g;
    Own(g, 1, {11, 13, 14});
    const int squares[] = {11, 13, 14};
    for (int i = 0; i < 3; ++i) {
      g.Square(squares[i]).HouseCost = 100;
      g.Square(squares[i]).Houses = static_cast<std::int8_t>(c.houses[i]);
    }
    g.Player(1).Money = c.money;
    g.Actions[actDice] = {false, false};
    SCOPED_TRACE(c.money);
    t.Look();
    EXPECT_EQ(t.plan().BuildTarget, c.target);
    EXPECT_EQ(g.TurnScreen, ssBuild);
    // The group's three squares; a debt left over starts another sale.
    t.RunWhile([&] {
      return std::count_if(t.applied.begin(), t.applied.end(),
                           [](const std::string& a) { return a.starts_with("1 CBL"); }) < 3;
    });
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(g.Square(squares[i]).Houses, 0);
      // A square that starts below the target must not be built up by the sale, so its own
      // starting count is also an upper bound.
      EXPECT_LE(g.Square(squares[i]).Houses,
                std::max(c.target, c.houses[static_cast<std::size_t>(i)]));
    }
    // For {1, 3, 2} and target 1 the squares give up 0, 2 and 1 houses: -50 + 3 * 50 = 100.
    EXPECT_EQ(g.Player(1).Money, c.moneyAfter);
  }
}

// The debt is 50 and a mortgage brings half the price. At 98 square 12 yields 49, one short, so
// square 1 must follow; at 100 it yields exactly 50, and a balance of zero is enough to stop.
TEST(Computer, MortgageOrderStopsOnceTheDebtIsCovered) {
  for (int price12 : {98, 100, 150}) {
    Table t;
    Game& g = t.g;
    Own(g, 1, {1, 12, 5});
    g.Square(12).Price = price12;
    g.Player(1).Money = -50;
    ASSERT_TRUE(HasMortgageable(g));
    t.Look();
    EXPECT_EQ(t.plan().Action, caTrade);
    EXPECT_EQ(t.plan().Mortgaging, 1);
    // The trade screen opens, the offer goes on it a land at a time, and
    // after the pause the bank settles it.
    t.RunUntil("TRO");
    const bool second = price12 / 2 < 50;
    // The number after TRS is the side's player followed by the square in two digits: 112 is
    // player 1 with square 12, and 101 is player 1 with square 1.
    std::vector<std::string> want = {"1 TRD ", "1 TRM ", "1 TRS 112"};
    if (second) want.push_back("1 TRS 101");
    want.push_back("1 TRO ");
    EXPECT_EQ(t.applied, want) << price12;
    EXPECT_EQ(g.TurnScreen, ssBoard);
    EXPECT_EQ(g.Player(1).Money, -50 + price12 / 2 + (second ? g.Square(1).Price / 2 : 0));
    EXPECT_EQ(g.Square(5).Mortgaged, 0);
  }
}

TEST(Computer, PaysOffMortgagesStarportsFirstKeeping200) {
  Table t;
  Game& g = t.g;
  // Square 12 comes first here but is released last, so the order in which the squares were given
  // plays no part.
  Own(g, 1, {12, 6, 15});
  for (int s : {12, 6, 15}) g.Square(s).Mortgaged = 1;
  // 15 costs 125 to release, 6 costs 80, 12 costs 110.
  g.Player(1).Money = 125 + 80 + 200;
  g.Actions[actNext] = {true, true};
  g.Actions[actDice] = {false, false};
  t.Look();
  EXPECT_EQ(t.plan().Action, caTrade);
  // Zero marks a release and one the raising of money; both run through the same trade action and
  // differ on the screen by TRU against TRM.
  EXPECT_EQ(t.plan().Mortgaging, 0);
  t.RunUntil("TRO");
  EXPECT_EQ(t.applied,
            (std::vector<std::string>{"1 TRD ", "1 TRU ", "1 TRS 115", "1 TRS 106", "1 TRO "}));
  // Releasing 12 as well would cost 110 and leave 90, below the 200 to be kept, so it stays
  // mortgaged.
  EXPECT_EQ(g.Player(1).Money, 200);
  EXPECT_EQ(g.Square(12).Mortgaged, 1);
}

TEST(Computer, GoesBankruptWhenNothingIsLeft) {
  Table t;
  Game& g = t.g;
  Own(g, 1, {6, 8, 28});
  for (int s : {6, 8, 28}) g.Square(s).Mortgaged = 1;
  Own(g, 2, {9});
  g.Player(1).Money = -10;
  EXPECT_FALSE(HasMortgageable(g));
  t.Look();
  EXPECT_EQ(t.applied, std::vector<std::string>{"1 CBK "});
  EXPECT_EQ(g.Player(1).Bankrupt, 1);
  EXPECT_EQ(t.plan().Action, caFinish);
  EXPECT_TRUE(t.timers.Enabled(TimerComputer));
  // The bankrupt player's squares return to the bank unmortgaged and for sale, while the other
  // player's square must keep its owner.
  for (int s : {6, 8, 28}) {
    EXPECT_EQ(g.Square(s).Owner, 0);
    EXPECT_EQ(g.Square(s).OwnerName.text(), "");
    EXPECT_EQ(g.Square(s).Mortgaged, 0);
    EXPECT_EQ(g.Square(s).Sold, 0);
  }
  EXPECT_EQ(g.Square(9).Owner, 2);
  // The bankruptcy is applied during the look, but the turn passes only when the computer's timer
  // fires.
  t.RunUntil("FIN");
  EXPECT_EQ(g.CurrentPlayer, 2);
}

TEST(Computer, UnevenGroupIsSoldNotMortgagedForever) {
  // Houses on one square only: the bank takes none of the group's squares,
  // so the computer must sell first.
  Table t;
  Own(t.g, 1, {11, 13, 14});
  t.g.Square(13).Houses = 2;
  t.g.Player(1).Money = -50;
  // Checked before the look, to show that the sale follows from having nothing to mortgage and not
  // from a preference for selling.
  EXPECT_FALSE(HasMortgageable(t.g));
  t.Look();
  EXPECT_EQ(t.g.TurnScreen, ssBuild);
  EXPECT_EQ(t.plan().BuildTarget, 0);
}

// A news card comes before buying, buying before an alien card, and rolling or ending the turn
// follow. An action already waiting for its timer is kept even when a stronger one becomes
// possible.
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
    Table t;
    Game& g = t.g;
    g.Current().Position = 8;  // a planet for sale
    // A look without a move (no partner waits for an answer): the flags stay
    // as set here.
    const auto look = [&] { t.order.PauseOver(Pause::Propose); };
    if (c.busy) {
      // A roll already waits for its timer.
      g.Actions[actBuyLand] = {false, false};
      g.Actions[actDice] = {true, true};
      look();
      ASSERT_EQ(t.plan().Action, caRoll);
    }
    g.Actions[actBuyLand] = {c.buy, c.buy};
    g.Actions[actDice] = {c.dice, c.dice};
    g.Actions[actNext] = {c.next, c.next};
    g.NewsDeck.Current = c.news ? 3 : 0;
    g.AlienDeck.Current = c.alien ? 4 : 0;
    look();
    EXPECT_EQ(t.plan().Action, c.want) << c.what;
    EXPECT_TRUE(t.timers.Enabled(TimerComputer)) << c.what;
  }
  // The counterpart: with a person on turn the same look plans nothing and starts no timer, even
  // though the dice are free.
  Table human;
  human.g.Player(1).Human = 1;
  human.g.Actions[actDice] = {true, true};
  human.Look();
  EXPECT_EQ(human.plan().Action, 0);
  EXPECT_FALSE(human.timers.Enabled(TimerComputer));
}

// The turn coming to a computer in hospital: its way out is decided at once.
TEST(Computer, HospitalChoice) {
  struct Case {
    bool card;
    int money;
    int want;
  };
  // A release card is used whatever the money; without one the computer pays if it can, and with
  // only 50 it waits.
  const Case cases[] = {
      {true, 500, caUseCard}, {false, 500, caPay}, {false, 50, caWait}, {true, 50, caUseCard}};
  for (const Case& c : cases) {
    Table t;
    Game& g = t.g;
    // With two players, the end of player 2's turn brings player 1 on.
    g.PlayerCount = 2;
    g.CurrentPlayer = 2;
    g.Player(2).Human = 1;
    TPlayer& p = g.Player(1);
    p.InHospital = 1;
    p.HospitalTurns = 3;
    p.HasReleaseCard = c.card ? 1 : 0;
    p.Money = c.money;
    g.Actions[actNext] = {true, true};
    g.Actions[actDice] = {false, false};
    t.Look();  // the computer has seen player 2's turn
    ASSERT_EQ(t.order.Request(2, MakeCommand(CommandKey::NXT)), Receipt::Performed);
    EXPECT_EQ(g.CurrentPlayer, 1);
    EXPECT_EQ(t.plan().Action, c.want);
    EXPECT_TRUE(t.timers.Enabled(TimerComputer));
  }
}

// A person's offer to a computer: it answers after its pause, as it made up
// its mind when the offer was made.
TEST(Computer, PartnerAnswersAfterItsPause) {
  for (const bool fair : {true, false}) {
    Table t;
    Game& g = t.g;
    g.Player(1).Human = 1;
    g.Player(2).Human = 0;
    Own(g, 1, {6});
    Own(g, 2, {8});
    g.Actions[actTrade] = {true, true};
    // Each request builds on the one before: the trade screen must be open before a partner is
    // chosen, and the partner known before its square can be asked for. Asserts stop the test at
    // the first step refused.
    ASSERT_EQ(t.order.Request(1, MakeCommand(CommandKey::TRD)), Receipt::Performed);
    ASSERT_EQ(t.order.Request(1, MakeCommand(CommandKey::TRR)), Receipt::Performed);
    ASSERT_EQ(g.PartnerSide.Player, 2);
    ASSERT_EQ(t.order.Request(1, MakeCommand(CommandKey::TRS, 2, 8)), Receipt::Performed);
    if (fair) ASSERT_EQ(t.order.Request(1, MakeCommand(CommandKey::TM1, 1000)), Receipt::Performed);
    ASSERT_EQ(t.order.Request(1, MakeCommand(CommandKey::TRO)), Receipt::Performed);
    EXPECT_EQ(g.TurnScreen, ssTrade);  // it thinks
    EXPECT_TRUE(t.timers.Enabled(ProposeTimer));
    t.RunUntil("CPA");
    EXPECT_EQ(t.applied.back(), "2 CPA ");
    // A refused offer stays on the screen, to be changed and proposed again.
    EXPECT_EQ(g.TurnScreen, fair ? ssBoard : ssTrade);
    EXPECT_EQ(g.Square(8).Owner, fair ? 1 : 2) << fair;
  }
}

// Each rating is a pair, the group's worth to the computer first and to the person second. It is
// taken from the rents and prices of the group's reference square, not of the squares owned:
// holding only 14 is rated by the price of 11. Groups 10 and 11 both draw on squares 12 and 28.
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
    // A fresh copy for each row, so that squares handed out in one case do not count in the next.
    Game h = g;
    Own(h, 2, std::initializer_list<int>{});
    for (int s : c.computer) Own(h, 2, {s});
    for (int s : c.human) Own(h, 1, {s});
    // Player 2 is rated as the computer and player 1 as the person, matching the owners set just
    // above.
    EXPECT_EQ(RateLandForComputer(h, 2, 1, c.group), c.want)
        << "group " << c.group << " m=" << c.computer.size() << " l=" << c.human.size();
  }
}

}  // namespace
}  // namespace kelvaro

#include "core/trade.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/clicks.h"
#include "core/computer_rating.h"
#include "core/game.h"
#include "property_fixture.h"

namespace kelvaro {
namespace {

using test::MakeGame;
using test::Own;

// A click of the player on turn: the land of `player` offered (or taken off
// again), then the commands of the control under the pointer.
void TradeClick(Game& g, int player, int square, TradeButton button = TradeButton::None) {
  if (square > 0)
    ASSERT_EQ(Perform(g, g.CurrentPlayer, MakeCommand(CommandKey::TRS, player, square)),
              Receipt::Performed);
  for (const Command& c : TradeScreenCommands(g, g.CurrentPlayer, -1, button)) {
    ASSERT_EQ(Perform(g, g.CurrentPlayer, c), Receipt::Performed);
  }
}

Game TradeWith(int partner, int players = 4) {
  Game g = MakeGame(players);
  OpenTrade(g);
  while (g.PartnerSide.Player != partner) NextPartner(g);
  return g;
}

TEST(Trade, OpenTradeStartsAnEmptyOfferWithTheBank) {
  Game g = MakeGame();
  g.CurrentPlayer = 3;
  g.MortgageMode = 0;
  g.OwnSide.Money = 70;
  g.PartnerSide = {10, 2, {5}, 1, 9};
  g.PartnerIsComputer = 1;
  g.ProposalPending = 1;
  OpenTrade(g);
  EXPECT_EQ(g.TurnScreen, ssTrade);
  EXPECT_EQ(g.OwnSide, (TTradeSide{0, 3, {}, 0, 0}));
  EXPECT_EQ(g.PartnerSide, TTradeSide{});
  EXPECT_EQ(g.PartnerIsComputer, 0);
  EXPECT_EQ(g.ProposalPending, 0);
  // Every trade opens in mortgage mode, whatever the last one used.
  EXPECT_EQ(g.MortgageMode, 1);
}

TEST(Trade, MoneyStepsNeedTheMoneyToCoverTheOffer) {
  Game g = TradeWith(2);
  g.Player(1).Money = 950;
  const std::pair<TradeButton, int> steps[] = {
      {TradeButton::Own1000, 0},  {TradeButton::Own500, 500}, {TradeButton::Own500, 500},
      {TradeButton::Own200, 700}, {TradeButton::Own200, 900}, {TradeButton::Own50, 950},
      {TradeButton::Own10, 950}};
  for (auto [button, total] : steps) {
    TradeClick(g, 1, 0, button);
    EXPECT_EQ(g.OwnSide.Money, total);
  }
  g.Player(2).Money = 30;
  for (TradeButton b : {TradeButton::Partner50, TradeButton::Partner10, TradeButton::Partner10,
                        TradeButton::Partner10, TradeButton::Partner10}) {
    TradeClick(g, 1, 0, b);
  }
  EXPECT_EQ(g.PartnerSide.Money, 30);
}

TEST(Trade, MoneyButtonsDoNothingWithTheBank) {
  Game g = MakeGame();
  OpenTrade(g);
  TradeClick(g, 1, 0, TradeButton::Own100);
  TradeClick(g, 1, 0, TradeButton::Partner100);
  EXPECT_EQ(g.OwnSide.Money, 0);
  EXPECT_EQ(g.PartnerSide.Money, 0);
}

TEST(Trade, OfferRefusals) {
  struct Case {
    const char* what;
    int partner;  // 0 = bank
    int mode;
    int player;  // whose land is clicked
    int square;
    bool added;
  };
  const Case cases[] = {
      {"own land to a player", 2, 1, 1, 6, true},
      {"partner's land", 2, 1, 2, 31, true},
      {"a house on the square", 2, 1, 1, 13, false},
      {"a house elsewhere in the group, own side", 2, 1, 1, 14, false},
      {"a house elsewhere in the group, partner side", 2, 1, 2, 21, false},
      {"mortgaged land to a player", 2, 1, 1, 5, true},
      {"mortgaged land to the bank, mode 1", 0, 1, 1, 5, false},
      {"unmortgaged land to the bank, mode 0", 0, 0, 1, 6, false},
      {"mortgaged land to the bank, mode 0", 0, 0, 1, 5, true},
      {"a third player's land", 2, 1, 3, 26, false},
      {"a land the clicked player does not own", 2, 1, 2, 6, false},
      {"a square nobody can own", 2, 1, 1, 10, false},
      {"a bank square for the bank", 0, 1, 0, 31, false},
  };
  for (const Case& c : cases) {
    Game g = TradeWith(c.partner);
    Own(g, 1, {6, 5, 13, 14});
    Own(g, 2, {31, 21, 23});
    Own(g, 3, {26});
    g.Square(13).Houses = 1;
    g.Square(24).Houses = 1;  // a bank square, but in the group of 21
    g.Square(5).Mortgaged = 1;
    SetMortgageMode(g, c.mode);
    AddLandToOffer(g, c.square, c.player);
    const int count = g.OwnSide.Count + g.PartnerSide.Count;
    EXPECT_EQ(count, c.added ? 1 : 0) << c.what;
  }
}

TEST(Trade, ALandIsListedOnceAndTenAtMost) {
  Game g = TradeWith(2);
  test::RecordingShell shell;
  g.shell = &shell;
  const std::vector<int> lands{1, 3, 5, 6, 8, 9, 11, 12, 13, 14, 15};
  for (int s : lands) Own(g, 1, {s});
  AddLandToOffer(g, 1, 1);
  EXPECT_EQ(g.OwnSide.Count, 1);
  for (int s : lands) AddLandToOffer(g, s, 1);  // 1 comes off again, then ten go on
  EXPECT_EQ(g.OwnSide.Count, 10);
  EXPECT_EQ(g.OwnSide.Lands[0], 3);
  EXPECT_EQ(g.OwnSide.Lands[9], 15);
  ASSERT_EQ(shell.added.size(), 11u);
  EXPECT_EQ(shell.added[0], (test::RecordingShell::Added{kOwnSide, 1}));
}

TEST(Trade, ASecondClickTakesAnOfferedLandOffAndUndoesWhatItBrought) {
  // With the bank: the mortgage money goes with the land.
  Game g = MakeGame();
  test::RecordingShell shell;
  g.shell = &shell;
  Own(g, 1, {6, 12, 5});
  OpenTrade(g);
  for (int s : {6, 12, 5}) TradeClick(g, 1, s);
  const int all = g.PartnerSide.Money;
  TradeClick(g, 1, 12);
  EXPECT_EQ(g.OwnSide.Count, 2);
  EXPECT_EQ(g.OwnSide.Lands[0], 6);
  EXPECT_EQ(g.OwnSide.Lands[1], 5);
  EXPECT_EQ(g.OwnSide.Lands[2], 0);
  EXPECT_EQ(g.PartnerSide.Money, all - MortgageValue(g.Square(12)));
  // The pictures of the lands left are laid out again.
  ASSERT_FALSE(shell.cleared.empty());
  EXPECT_EQ(shell.cleared.back(), kOwnSide);
  ASSERT_GE(shell.added.size(), 2u);
  EXPECT_EQ(shell.added[shell.added.size() - 2], (test::RecordingShell::Added{kOwnSide, 6}));
  EXPECT_EQ(shell.added.back(), (test::RecordingShell::Added{kOwnSide, 5}));

  // With a computer partner: its rating of the land goes too.
  Game c = TradeWith(2);
  Own(c, 1, {6});
  Own(c, 2, {8});
  c.Player(2).Human = 0;
  c.PartnerIsComputer = 1;
  const TTradeSide own = c.OwnSide, partner = c.PartnerSide;
  AddLandToOffer(c, 6, 1);
  AddLandToOffer(c, 8, 2);
  AddLandToOffer(c, 6, 1);
  AddLandToOffer(c, 8, 2);
  EXPECT_EQ(c.OwnSide, own);
  EXPECT_EQ(c.PartnerSide, partner);
}

TEST(Trade, BankDeals) {
  // Mode 1: the bank pays half the price of each land.
  Game g = MakeGame();
  Own(g, 1, {6, 12, 5});
  g.Square(5).Mortgaged = 1;
  OpenTrade(g);
  TradeClick(g, 1, 6);
  TradeClick(g, 1, 12);
  TradeClick(g, 1, 5);  // already mortgaged
  const int pays = g.Square(6).Price / 2 + g.Square(12).Price / 2;
  EXPECT_EQ(g.PartnerSide.Money, pays);
  ExecuteTrade(g);
  EXPECT_EQ(g.Player(1).Money, 1500 + pays);
  EXPECT_EQ(g.Square(6).Mortgaged, 1);
  EXPECT_EQ(g.Square(12).Mortgaged, 1);
  EXPECT_EQ(g.TurnScreen, ssBoard);

  // Mode 0 empties the own side and both sums; only mortgaged lands then.
  OpenTrade(g);
  TradeClick(g, 1, 6);
  g.PartnerSide.Money = 5;
  TradeClick(g, 1, 0, TradeButton::PayOff);
  EXPECT_EQ(g.MortgageMode, 0);
  EXPECT_EQ(g.OwnSide.Count, 0);
  EXPECT_EQ(g.OwnSide.Money, 0);
  EXPECT_EQ(g.PartnerSide.Money, 0);
  g.Player(1).Money = 10;
  for (int s : {6, 12, 5}) TradeClick(g, 1, s);
  const int owes = g.Square(6).Price / 2 + g.Square(12).Price / 2 + g.Square(5).Price / 2;
  EXPECT_EQ(g.OwnSide.Money, owes);
  ExecuteTrade(g);  // more than the player has: carried out all the same
  EXPECT_EQ(g.Player(1).Money, 10 - owes);
  for (int s : {6, 12, 5}) EXPECT_EQ(g.Square(s).Mortgaged, 0) << s;
}

// The partner after `p` in the cycle bank, 1, 2, 3, 4, bank, skipping `c`.
int CycleStep(int p, int c, int n, int dir) {
  do {
    p = (p + dir + n + 1) % (n + 1);
  } while (p == c);
  return p;
}

TEST(Trade, PartnerCycleEveryRow) {
  for (int n = 2; n <= 4; ++n) {
    for (int c = 1; c <= n; ++c) {
      for (int p = 0; p <= n; ++p) {
        if (p == c) continue;
        for (int dir : {1, -1}) {
          Game g = MakeGame(n);
          g.CurrentPlayer = c;
          OpenTrade(g);
          g.PartnerSide.Player = p;
          if (dir > 0) {
            NextPartner(g);
          } else {
            PreviousPartner(g);
          }
          EXPECT_EQ(g.PartnerSide.Player, CycleStep(p, c, n, dir))
              << "n=" << n << " c=" << c << " p=" << p << " dir=" << dir;
        }
      }
    }
  }
}

TEST(Trade, PartnerCycleSkipsBankruptPlayers) {
  Game g = MakeGame(3);
  g.CurrentPlayer = 2;
  OpenTrade(g);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    NextPartner(g);
    seen.push_back(g.PartnerSide.Player);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 0}));
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    PreviousPartner(g);
    seen.push_back(g.PartnerSide.Player);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 0}));

  g = MakeGame(4);
  g.Player(2).Bankrupt = 1;
  g.Player(3).Bankrupt = 1;
  g.Player(4).Human = 0;
  OpenTrade(g);
  NextPartner(g);
  EXPECT_EQ(g.PartnerSide.Player, 4);
  EXPECT_EQ(g.PartnerIsComputer, 1);
  NextPartner(g);
  EXPECT_EQ(g.PartnerSide.Player, 0);
  EXPECT_EQ(g.PartnerIsComputer, 0);
}

TEST(Trade, ChangingPartnerEmptiesBothSidesAndRatings) {
  Game g = MakeGame();
  g.Player(2).Human = 0;
  Own(g, 1, {6});
  Own(g, 2, {11});
  OpenTrade(g);
  NextPartner(g);
  ASSERT_EQ(g.PartnerIsComputer, 1);
  TradeClick(g, 1, 6, TradeButton::Own100);
  TradeClick(g, 2, 11, TradeButton::Partner50);
  ASSERT_GT(g.OwnSide.Value + g.PartnerSide.Value, 0);
  NextPartner(g);
  EXPECT_EQ(g.OwnSide, (TTradeSide{0, 1, {}, 0, 0}));
  EXPECT_EQ(g.PartnerSide, (TTradeSide{0, 3, {}, 0, 0}));
}

TEST(Trade, HotSeatTradeBetweenHumans) {
  Game g = TradeWith(2);
  Own(g, 1, {6});
  Own(g, 2, {11});
  TradeClick(g, 1, 6, TradeButton::Own200);
  TradeClick(g, 1, 0, TradeButton::Own100);
  TradeClick(g, 2, 11, TradeButton::Partner500);
  ExecuteTrade(g);
  EXPECT_EQ(g.Square(6).Owner, 2);
  EXPECT_EQ(g.Square(6).OwnerName.text(), "P2");
  EXPECT_EQ(g.Square(11).Owner, 1);
  EXPECT_EQ(g.Square(11).OwnerName.text(), "P1");
  EXPECT_EQ(g.Player(1).Money, 1700);
  EXPECT_EQ(g.Player(2).Money, 1300);
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

TEST(Trade, ComputerPartnerAnswersAsItMadeUpItsMind) {
  for (bool fair : {true, false}) {
    Game g = MakeGame();
    test::RecordingShell shell;
    g.shell = &shell;
    g.Player(2).Human = 0;
    Own(g, 2, {11, 13});
    Own(g, 1, {14});
    OpenTrade(g);
    NextPartner(g);
    // The computer holds two of group 3 and the human one: it gives 11 at R4
    // and would gain the third at R5.
    TradeClick(g, 2, 11);
    TradeClick(g, 1, 14);
    EXPECT_EQ(g.PartnerSide.Value, g.Square(11).Rent[4]);
    EXPECT_EQ(g.OwnSide.Value, g.Square(11).Rent[5]);
    if (!fair) AddOfferMoney(g, kPartnerSide, 10);
    ExecuteTrade(g);
    EXPECT_EQ(g.ComputerAccepts, fair ? 1 : 0);
    EXPECT_EQ(g.TurnScreen, ssTrade);  // it answers after its pause (core/computer.h)
    EXPECT_EQ(g.ProposalPending, 1);   // the offer waits for it unchanged
    ComputerPartnerAnswers(g);
    EXPECT_EQ(g.ProposalPending, 0);
    // A refused offer stays on the screen, to be changed and proposed again.
    EXPECT_EQ(g.TurnScreen, fair ? ssBoard : ssTrade);
    EXPECT_EQ(g.PartnerSide.Count, 1);
    EXPECT_EQ(g.Square(11).Owner, fair ? 1 : 2);
    EXPECT_EQ(g.Square(14).Owner, fair ? 2 : 1);
  }
}

// The commands of a click on the trade screen, for the player who clicks: the
// player on turn builds the offer; the partner answers a proposal.
TEST(Trade, ClicksMakeTheCommandsOfThePlayerWhoClicks) {
  struct Case {
    int slot;
    int partner;
    bool pending;
    int square;
    TradeButton button;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {1, 0, false, 6, TradeButton::Mortgage, {"TRS 106", "TRM "}},
      {1, 0, false, -1, TradeButton::PayOff, {"TRU "}},
      {1, 2, false, 11, TradeButton::Own50, {"TRS 211", "TM1 0050"}},
      {1, 2, false, -1, TradeButton::Partner1000, {"TM2 1000"}},
      {1, 2, false, -1, TradeButton::Own1000, {}},  // 1500 cannot cover 1000 twice
      {1, 2, false, -1, TradeButton::OK, {"TRP "}},
      {1, 0, false, -1, TradeButton::OK, {"TRO "}},
      {1, 2, false, -1, TradeButton::Cancel, {"TRC "}},
      {1, 2, true, -1, TradeButton::Cancel, {"TRC "}},  // the offer taken back
      {1, 2, false, -1, TradeButton::Right, {"TRR "}},
      // A proposed offer is frozen: the proposer's clicks change nothing.
      {1, 2, true, 6, TradeButton::Own50, {}},
      {1, 2, true, 11, TradeButton::Partner10, {}},
      {1, 2, true, -1, TradeButton::Right, {}},
      {1, 2, true, -1, TradeButton::OK, {}},
      {1, 0, true, 6, TradeButton::Mortgage, {}},
      // The partner's OK carries the mark of the offer he sees.
      {2, 2, true, 11, TradeButton::OK, {"TRO @"}},
      {2, 2, true, -1, TradeButton::Cancel, {"TRC "}},
      {2, 2, false, -1, TradeButton::OK, {}},
      {3, 2, true, -1, TradeButton::OK, {}},
      {3, 2, true, 6, TradeButton::Left, {}},
  };
  for (const Case& c : cases) {
    Game g = TradeWith(c.partner);
    g.NetworkGame = 1;
    g.ProposalPending = c.pending ? 1 : 0;
    Own(g, 1, {6});
    Own(g, 2, {11});
    if (c.button == TradeButton::Own1000) g.OwnSide.Money = 1000;
    std::vector<std::string> made;
    for (const Command& cmd : TradeScreenCommands(g, c.slot, c.square, c.button)) {
      made.push_back(EncodeCommand(cmd));
    }
    std::vector<std::string> want = c.want;
    for (std::string& w : want) {
      if (w == "TRO @") w = "TRO " + std::to_string(OfferMark(g));
    }
    EXPECT_EQ(made, want) << "slot " << c.slot << " button " << static_cast<int>(c.button);
  }
  // At a shared table the OK button asks a person at the table (he answers
  // from his seat); a computer partner is asked at once.
  for (const int human : {1, 0}) {
    Game local = TradeWith(2);
    local.Player(2).Human = static_cast<std::uint8_t>(human);
    local.PartnerIsComputer = human ? 0 : 1;
    std::vector<std::string> made;
    for (const Command& cmd : TradeScreenCommands(local, 1, -1, TradeButton::OK)) {
      made.push_back(EncodeCommand(cmd));
    }
    EXPECT_EQ(made, std::vector<std::string>{human ? "TRP " : "TRO "});
  }
}

}  // namespace
}  // namespace kelvaro

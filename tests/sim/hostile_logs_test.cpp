// Command logs that no click could have produced, each replayed on a game
// where it would once have done harm: every entry is ignored and the game is
// left exactly as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "core/debts.h"
#include "core/property.h"
#include "core/trade.h"
#include "core/turn.h"
#include "sim/replay.h"

namespace kelvaro::sim {
namespace {

std::filesystem::path GameDir() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  // Without the variable the game's files are looked for in the current folder.
  return dir ? dir : ".";
}

// A network observer of a four-player game on the default board, its seats
// set and started.
std::unique_ptr<ReplayGame> Observer(int players = 4) {
  ReplayOptions o;
  o.appFolder = GameDir();
  o.seed = 7;
  o.players = players;
  auto r = std::make_unique<ReplayGame>(o);
  r->game.StartedCount = players;
  return r;
}

// Makes the squares `owner`'s as far as the game's records go: number, name and sold flag are set
// together, and `houses` replaces the count on each. No money moves.
void Own(Game& g, int owner, std::initializer_list<int> squares, int houses = 0) {
  for (int s : squares) {
    TLand& land = g.Square(s);
    land.Owner = static_cast<std::int8_t>(owner);
    land.OwnerName.assign(g.Player(owner).Name.text());
    land.Sold = 1;
    land.Houses = static_cast<std::int8_t>(houses);
  }
}

// Sets both flags of the action, whatever the turn had given it.
void Show(Game& g, TGameAction a) {
  g.Actions[a] = {true, true};
}

// Puts the current player in hospital with only the wait on offer; `turns` of 0 stands for a stay
// already over. Cases that need another action set it after this call, since the dice and the end
// of turn are switched off here.
void InHospital(Game& g, int turns) {
  TPlayer& p = g.Current();
  p.Position = kHospitalSquare;
  p.InHospital = 1;
  p.HospitalTurns = static_cast<std::uint8_t>(turns);
  g.Actions[actDice] = {false, false};
  g.Actions[actNext] = {false, false};
  Show(g, actWait);
}

// Opens a trade and steps through the partners until `partner` comes up; 0 is the bank. The loop
// has no other end, so the partner must be one that NextPartner reaches.
void TradeWith(Game& g, int partner) {
  OpenTrade(g);
  while (g.PartnerSide.Player != partner) NextPartner(g);
}

// One row of the table: `setup` brings a fresh game to the position, then each line of `log` is
// tried on it. The name also labels the parsed log and, with its other characters replaced, the
// test.
struct HostileLog {
  const char* name;
  std::function<void(Game&)> setup;
  const char* log;
};

// Each log line is the acting player's number, a command of three letters and its argument. Names
// must stay different once punctuation and spaces have become underscores, as gtest wants every
// test name unique.
const HostileLog kLogs[] = {
    {"buy another player's planet",
     [](Game& g) {
       Own(g, 1, {8});
       g.CurrentPlayer = 2;
       g.Current().Position = 8;
       Show(g, actBuyLand);
     },
     "2 BUY \n"},
    {"buy the launch pad", [](Game& g) { Show(g, actBuyLand); }, "1 BUY \n"},
    {"buy a news square",
     [](Game& g) {
       g.Current().Position = 2;
       Show(g, actBuyLand);
     },
     "1 BUY \n"},
    {"build on a group not complete",
     [](Game& g) {
       // Square 9, the third of the group, stays without an owner; the case of another player's
       // houses below sets all three.
       Own(g, 1, {6, 8});
     },
     "1 BLH 06\n1 BLH 08\n1 BLD 5\n"},
    {"free houses on an unowned starport",
     [](Game& g) {
       g.TurnScreen = ssBuild;
       g.SelectedSquare = 5;
     },
     "1 BLH 05\n1 BLD 5\n"},
    {"sell another player's houses",
     [](Game& g) {
       Own(g, 2, {6, 8, 9}, 3);
       g.TurnScreen = ssBuild;
       g.SelectedSquare = 6;
     },
     "1 BLD 0\n1 BLH 06\n"},
    {"accept a trade nobody proposed",
     [](Game& g) {
       // The offer is filled from the partner's side but never proposed, so neither player 1 nor
       // player 2 has anything to accept.
       Own(g, 2, {11});
       TradeWith(g, 2);
       AddLandToOffer(g, 11, 2);
       AddOfferMoney(g, kPartnerSide, 1000);
     },
     "1 TRO \n2 TRO \n"},
    {"money from the bank", [](Game& g) { TradeWith(g, 0); },
     "1 TM2 1000\n1 TM2 1000\n1 TM1 0500\n1 TM2 9990\n"},
    {"offer money the partner does not have",
     [](Game& g) {
       TradeWith(g, 2);
       AddOfferMoney(g, kPartnerSide, 1000);
     },
     "1 TM2 1000\n1 TM2 9990\n1 TM2 0990\n1 TM1 0001\n"},
    {"cards nobody landed for", [](Game&) {}, "1 CHS 6\n1 CHN 1\n1 CHS 06\n1 OKB \n"},
    {"a release card the player does not hold",
     [](Game& g) {
       InHospital(g, 3);
       Show(g, actUseCard);
     },
     "1 CRD \n"},
    {"a wait after the stay", [](Game& g) { InHospital(g, 0); }, "1 WAI \n1 WAI \n"},
    {"a second wait in one turn",
     [](Game& g) {
       // The turn's one wait is used up here, before the log asks for three more.
       InHospital(g, 3);
       WaitTurn(g);
     },
     "1 WAI \n1 WAI \n1 WAI \n"},
    {"a roll out of hospital",
     [](Game& g) {
       InHospital(g, 2);
       g.Actions[actDice].Visible = true;
     },
     "1 DIC 34\n"},
    {"end the turn in debt",
     [](Game& g) {
       // Player 1 is in debt but still owns square 39, so he is not out and FIN is refused along
       // with NXT. Compare the last test, where a debtor without land may finish.
       g.Current().Money = -50;
       Own(g, 1, {39});
       Show(g, actNext);
       g.Actions[actDice] = {false, false};
     },
     "1 NXT \n1 DIC 11\n1 FIN \n"},
    {"roll again", [](Game& g) { RollDice(g, 1, 2); }, "1 DIC 12\n1 DIC 66\n"},
    {"finish while solvent", [](Game&) {}, "1 FIN \n"},
    {"lobby commands in the middle of a game", [](Game& g) { RollDice(g, 1, 2); },
     "1 PLN 2\n2 NAM 2 Mallory\n2 PIC 2 5\n3 NPJ \n1 PLN 4\n"},
    {"trade commands with no trade open", [](Game&) {},
     "1 TRS 100\n1 TRM \n1 TM1 0050\n1 TRL \n1 TRP \n1 TRC \n1 BLC \n"},
    {"a third player's land on the offer",
     [](Game& g) {
       Own(g, 3, {11});
       TradeWith(g, 2);
     },
     "1 TRS 311\n1 TRS 011\n"},
    {"a proposal to the bank", [](Game& g) { TradeWith(g, 0); }, "1 TRP \n2 TRO \n"},
    {"a mortgage mode with a player", [](Game& g) { TradeWith(g, 2); }, "1 TRM \n1 TRU \n"},
};

// gtest finds this by the argument's type and prints the case's name in its messages, in place of
// the raw bytes of the struct.
void PrintTo(const HostileLog& c, std::ostream* os) {
  *os << c.name;
}

class HostileLogTest : public ::testing::TestWithParam<HostileLog> {};

TEST_P(HostileLogTest, EveryEntryIsIgnoredAndChangesNothing) {
  const HostileLog& c = GetParam();
  auto r = Observer();
  Game& g = r->game;
  c.setup(g);
  SettleTurn(g);
  // Copied after SettleTurn, so that what the setup and the settling change does not count against
  // the log.
  const Game before = g;
  for (const LogEntry& e : ParseLog(c.log, c.name)) {
    // ApplyEntry returns the reason when it ignores an entry and nothing when it applies it. All
    // entries of a case run on the same game, so a later one would meet whatever an earlier one
    // had let through.
    EXPECT_TRUE(ApplyEntry(*r, e).has_value()) << c.name << ": " << e.text;
  }
  EXPECT_TRUE(g == before) << c.name;
}

// gtest takes only letters, digits and underscores in these names: "roll again" becomes
// roll_again.
INSTANTIATE_TEST_SUITE_P(Table, HostileLogTest, ::testing::ValuesIn(kLogs), [](const auto& info) {
  std::string n;
  for (char ch : std::string(info.param.name)) {
    n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return n;
});

// A roll's walk ends with the roll: the next command meets the token where
// it stands, on every computer alike.
TEST(HostileLogs, TheNextCommandMeetsTheTokenWhereTheRollLeftIt) {
  auto r = Observer();
  Game& g = r->game;
  ASSERT_FALSE(ApplyEntry(*r, {1, 1, "DIC 35"}).has_value());
  EXPECT_EQ(g.TokenMoving, 0);
  // From square 0, 3 + 5 leads to square 8.
  EXPECT_EQ(g.Player(1).Position, 8);
  // The roll is spent, so the second one is refused with its reason; NXT then passes the turn, and
  // player 2 has not moved.
  EXPECT_EQ(ApplyEntry(*r, {2, 1, "DIC 11"}), "not offered now");
  EXPECT_FALSE(ApplyEntry(*r, {3, 1, "NXT "}).has_value());
  EXPECT_EQ(g.CurrentPlayer, 2);
  EXPECT_EQ(g.Player(2).Position, 0);
}

// The finish of a player who really is out ends the game for two players.
TEST(HostileLogs, FinishOfAPlayerInDebtEndsTheGame) {
  auto r = Observer(2);
  Game& g = r->game;
  g.Player(1).Money = -10;
  // The debt is written straight into the player, so the turn is settled before the entry, as in
  // the table's test.
  SettleTurn(g);
  EXPECT_FALSE(ApplyEntry(*r, {1, 1, "FIN "}).has_value());
  EXPECT_EQ(g.Winner, 2);
}

}  // namespace
}  // namespace kelvaro::sim

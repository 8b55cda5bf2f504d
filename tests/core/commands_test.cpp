// The command definitions: their texts, who may give them, their checks and
// what they do, as every computer applies them (core/commands.h), and the
// order that keeps a game's commands (core/order.h).
#include "core/commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "clock/timer_pacing.h"
#include "core/clicks.h"
#include "core/order.h"
#include "core/state_hash.h"
#include "core/trade.h"
#include "property_fixture.h"
#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;

// A network game, player 1 on turn, all started.
Game NetGame(int players = 4) {
  Game g = BoardGame(players);
  g.NetworkGame = 1;
  g.StartedCount = players;
  return g;
}

Receipt Send(Game& g, int sender, std::string_view text) {
  return PerformText(g, sender, text);
}

// Every key's text reads back as the command it was made from, in the form
// the wire and the logs have always had.
TEST(CommandText, EveryKeyReadsBackAsWritten) {
  struct Case {
    Command command;
    const char* text;
  };
  auto named = [](CommandKey k, int a, std::string text) {
    Command c = MakeCommand(k, a);
    c.text = std::move(text);
    return c;
  };
  using K = CommandKey;
  const Case cases[] = {
      {MakeCommand(K::PLN, 3), "PLN 3"},
      {named(K::NAM, 2, "Bob"), "NAM 2 Bob"},
      {MakeCommand(K::PIC, 2, 4), "PIC 2 4"},
      {MakeCommand(K::NPJ), "NPJ "},
      {MakeCommand(K::CMP, 3), "CMP 3"},
      {MakeCommand(K::HUM, 3), "HUM 3"},
      {MakeCommand(K::DIC, 3, 5), "DIC 35"},
      {MakeCommand(K::DIC), "DIC "},
      {MakeCommand(K::NXT), "NXT "},
      {MakeCommand(K::BUY), "BUY "},
      {MakeCommand(K::PAY), "PAY "},
      {MakeCommand(K::WAI), "WAI "},
      {MakeCommand(K::CRD), "CRD "},
      {MakeCommand(K::OKB), "OKB "},
      {MakeCommand(K::FIN), "FIN "},
      {MakeCommand(K::CHN, 7), "CHN 7"},
      {MakeCommand(K::CHS, 10), "CHS 10"},
      {MakeCommand(K::TRD), "TRD "},
      {MakeCommand(K::TRS, 1, 6), "TRS 106"},
      {MakeCommand(K::TRS, 2, 39), "TRS 239"},
      {MakeCommand(K::TRM), "TRM "},
      {MakeCommand(K::TRU), "TRU "},
      {MakeCommand(K::TM1, 50), "TM1 0050"},
      {MakeCommand(K::TM2, 1000), "TM2 1000"},
      {MakeCommand(K::TRL), "TRL "},
      {MakeCommand(K::TRR), "TRR "},
      {MakeCommand(K::TRP), "TRP "},
      {MakeCommand(K::TRO), "TRO "},
      {MakeCommand(K::TRC), "TRC "},
      {MakeCommand(K::BLH, 5), "BLH 05"},
      {MakeCommand(K::BLD, 3), "BLD 3"},
      {MakeCommand(K::BLC), "BLC "},
      {MakeCommand(K::CBK), "CBK "},
      {MakeCommand(K::CBH, 11), "CBH 11"},
      {MakeCommand(K::CBL, 4), "CBL 4"},
      {MakeCommand(K::CPA), "CPA "},
      {named(K::CHT, 0, "Ann: hi"), "CHT Ann: hi"},
      {MakeCommand(K::LFT, 2), "LFT 2"},
  };
  std::vector<bool> seen(kCommandKeys);
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeCommand(c.command), c.text);
    const Decoded d = DecodeCommand(c.text);
    EXPECT_EQ(d.receipt, Receipt::Performed) << c.text;
    EXPECT_EQ(d.command, c.command) << c.text;
    seen[static_cast<std::size_t>(c.command.key)] = true;
  }
  for (int k = 0; k < kCommandKeys; ++k) {
    EXPECT_TRUE(seen[static_cast<std::size_t>(k)]) << DefOf(static_cast<CommandKey>(k)).name;
  }
  // "TM1 1009": the units digit is not read.
  EXPECT_EQ(DecodeCommand("TM1 1009").command.a, 1000);
}

struct BadCase {
  int sender;
  std::string text;
};

class BadCommandTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandTest, ChangesNothing) {
  const BadCase c = GetParam();
  Game g = NetGame();
  g.Current().Position = 5;
  const auto before = GameBytes(g);
  EXPECT_NE(Send(g, c.sender, c.text), Receipt::Performed);
  EXPECT_TRUE(GameBytes(g) == before) << c.text;
}

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  for (const char* t : {
           "NXT ", "DIC 35", "BUY ", "PAY ", "WAI ", "CRD ", "OKB ", "FIN ", "CHS 3", "CHN 3",
           "TRD ",  // game commands from a slot not on turn
           "CBK ", "CBH 11", "CBL 2", "CPA ", "LFT 3", "PLN 3", "CMP 2",  // not the order's
       }) {
    cases.push_back({2, t});
  }
  for (const char* t : {
           "DIC 70",    "DIC 07",    "DIC 3x",    "DIC 3",  "DIC",      "DIC -3",
           "DIC 3 5",   "DIC ",                                                             // dice
           "CHS 11",    "CHS 0",     "CHS ",      "CHS 1a", "CHS -1",   "CHN 00000000001",  // cards
           "PLN 5",     "PLN 1",     "PLN x",     "PLN ",                // player count
           "NAM 2 Eve", "NAM 9 Eve", "NAM x Eve",                        // another's name
           "PIC 2 3",   "PIC 1 7",   "PIC 1 0",   "PIC 1 ", "PIC 1 2x",  // tokens
           "LFT 1",     "LFT 5",     "LFT 0",     "LFT x",               // leaving
           "CBK ",      "CPA ",                                          // a person is on turn
           "xyz",       "nxt ",      "NX",        "",                    // not commands
       }) {
    cases.push_back({1, t});
  }
  cases.push_back({0, "NXT "});
  cases.push_back({7, "NXT "});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, BadCommandTest, ::testing::ValuesIn(BadCases()));

TEST(Commands, RollMovesByTheDiceItCarries) {
  Game g = NetGame();
  ASSERT_EQ(Send(g, 1, "DIC 35"), Receipt::Performed);
  EXPECT_EQ(g.Die1, 3);
  EXPECT_EQ(g.Die2, 5);
  EXPECT_EQ(g.TargetSquare, 8);
  EXPECT_EQ(g.Current().Position, 8);
  EXPECT_EQ(g.TokenMoving, 0);
}

TEST(Commands, CardCommandsMarkAndShowTheCard) {
  Game g = NetGame();
  // Only the card a landing asked for: none before the roll onto square 2.
  EXPECT_EQ(Send(g, 1, "CHS 10"), Receipt::Refused);
  ASSERT_EQ(Send(g, 1, "DIC 11"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "CHN 07"), Receipt::Refused);  // the other deck
  ASSERT_EQ(Send(g, 1, "CHS 10"), Receipt::Performed);
  EXPECT_EQ(g.NewsDeck.Current, 10);
  EXPECT_TRUE(g.NewsDeck.used(10));
  EXPECT_FALSE(g.Actions[actDice].Visible);
  EXPECT_EQ(Send(g, 1, "CHS 3"), Receipt::Refused);  // once

  Game a = NetGame();
  a.Current().Position = 5;
  ASSERT_EQ(Send(a, 1, "DIC 11"), Receipt::Performed);
  ASSERT_EQ(Send(a, 1, "CHN 07"), Receipt::Performed);
  EXPECT_EQ(a.AlienDeck.Current, 7);
}

TEST(Commands, SettingUpTheSeats) {
  Game g = NetGame();
  g.StartedCount = 0;
  EXPECT_EQ(Send(g, 2, "PLN 3"), Receipt::NotAllowed);  // the host's to say
  EXPECT_EQ(Send(g, 1, "PLN 3"), Receipt::Performed);
  EXPECT_EQ(g.PlayerCount, 3);
  EXPECT_EQ(Send(g, 2, "NAM 2 Cassiopeia-7"), Receipt::Performed);
  EXPECT_EQ(g.Player(2).Name.text(), "Cassiopeia");
  EXPECT_EQ(Send(g, 2, "PIC 2 6"), Receipt::Performed);
  EXPECT_EQ(g.Player(2).Token, 6);
  EXPECT_EQ(Send(g, 1, "CMP 3"), Receipt::Performed);
  EXPECT_EQ(g.Player(3).Human, 0);
  EXPECT_EQ(Send(g, 1, "HUM 3"), Receipt::Performed);
  EXPECT_EQ(g.Player(3).Human, 1);
  Send(g, 2, "NPJ ");
  Send(g, 3, "NPJ ");
  EXPECT_EQ(g.StartedCount, 2);
}

TEST(Commands, FinishAndLeave) {
  Game g = NetGame(3);
  testing::Own(g, 9, 2, 2);
  EXPECT_EQ(Send(g, 1, "FIN "), Receipt::Refused);  // solvent
  g.Player(1).Money = -40;                          // and nothing to mortgage
  SettleTurn(g);
  ASSERT_EQ(Send(g, 1, "FIN "), Receipt::Performed);
  EXPECT_EQ(g.Player(1).Bankrupt, 1);
  EXPECT_EQ(g.CurrentPlayer, 2);
  // Only the host's slot speaks for the session, even when its player is out.
  EXPECT_EQ(Send(g, 3, "LFT 2"), Receipt::NotAllowed);
  ASSERT_EQ(Send(g, 1, "LFT 2"), Receipt::Performed);
  const auto once = GameBytes(g);
  ASSERT_EQ(Send(g, 1, "LFT 2"), Receipt::Performed);
  EXPECT_TRUE(GameBytes(g) == once);
  EXPECT_EQ(g.Square(9).Owner, 0);
  EXPECT_EQ(g.Player(2).Bankrupt, 1);
  // The leaver was on turn and one player is left: the turn passed to it and
  // it won.
  EXPECT_EQ(g.CurrentPlayer, 3);
  EXPECT_EQ(g.Winner, 3);
}

TEST(Commands, ALeaverOnTurnPassesTheTurnAndClosesItsTrade) {
  Game g = NetGame(4);
  testing::Own(g, 9, 1, 0);
  ASSERT_EQ(Send(g, 1, "TRD "), Receipt::Performed);
  ASSERT_EQ(Send(g, 1, "TRR "), Receipt::Performed);
  ASSERT_EQ(g.PartnerSide.Player, 2);
  ASSERT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
  // The partner leaves while the proposal waits: the trade closes.
  ASSERT_EQ(Send(g, 1, "LFT 2"), Receipt::Performed);
  EXPECT_EQ(g.TurnScreen, ssBoard);
  EXPECT_EQ(g.ProposalPending, 0);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_EQ(g.Winner, 0);
  // Now the host rolls and passes the turn to player 3, who leaves on turn.
  ASSERT_EQ(Send(g, 1, "DIC 12"), Receipt::Performed);
  ASSERT_EQ(Send(g, 1, "NXT "), Receipt::Performed);
  ASSERT_EQ(g.CurrentPlayer, 3);
  ASSERT_EQ(Send(g, 1, "LFT 3"), Receipt::Performed);
  EXPECT_EQ(g.CurrentPlayer, 4);
  EXPECT_TRUE(g.Actions[actDice].Visible);
  EXPECT_EQ(g.Winner, 0);
  // Nobody announces the host, or a player the game does not have.
  for (const char* bad : {"LFT 1", "LFT 5", "LFT x", "LFT "}) {
    EXPECT_NE(Send(g, 1, bad), Receipt::Performed) << bad;
  }
}

// A peer's long name or chat line is cut to its room between two characters:
// half a character would keep the text from drawing.
TEST(Commands, LongNamesAndChatLinesAreCutBetweenCharacters) {
  Game g = NetGame();
  g.StartedCount = 0;
  ASSERT_EQ(Send(g, 2,
                 "NAM 2 Zo\xC3\xAB"
                 "abcde\xC3\xB6x"),
            Receipt::Performed);
  EXPECT_EQ(g.Player(2).Name.text(),
            "Zo\xC3\xAB"
            "abcde");
  const std::string a199(199, 'a');
  EXPECT_EQ(DecodeCommand("CHT " + a199 + "\xC3\xA9zz").command.text, a199);
  EXPECT_LE(EncodeCommand(DecodeCommand("CHT " + std::string(500, 'x')).command).size(),
            kCommandTextMax);
}

// A network game seen from slot 3, player 1 on turn, trading with player 2.
Game NetTrade(bool pending) {
  Game g = test::MakeGame();
  g.NetworkGame = 1;
  g.StartedCount = 4;
  test::Own(g, 1, {6, 5});
  test::Own(g, 2, {11});
  OpenTrade(g);
  while (g.PartnerSide.Player != 2) NextPartner(g);
  g.ProposalPending = pending ? 1 : 0;
  return g;
}

TEST(TradeAndBuildCommands, BadOrUnallowedCommandsChangeNothing) {
  struct Case {
    int sender;
    const char* text;
    bool pending;
    Receipt want;
  };
  const Case cases[] = {
      {1, "BLD 6", false, Receipt::BadArgument},
      {1, "BLD x", false, Receipt::BadArgument},
      {1, "BLD ", false, Receipt::BadArgument},
      {1, "BLH 40", false, Receipt::BadArgument},
      {1, "BLH 5", false, Receipt::BadArgument},
      {1, "TRS 506", false, Receipt::BadArgument},
      {1, "TRS 140", false, Receipt::BadArgument},
      {1, "TRS 1x6", false, Receipt::BadArgument},
      {1, "TM1 00x0", false, Receipt::BadArgument},
      {1, "TM2 01", false, Receipt::BadArgument},
      {2, "TRS 106", false, Receipt::NotAllowed},
      {2, "BLH 06", false, Receipt::NotAllowed},
      {2, "TM1 0050", true, Receipt::NotAllowed},
      {2, "TRO ", false, Receipt::NotAllowed},  // no proposal pending
      {3, "TRO ", true, Receipt::NotAllowed},   // not the partner
      {3, "TRC ", true, Receipt::NotAllowed},
      {1, "TRS 311", false, Receipt::Refused},    // a third player's land
      {1, "TRS 100", false, Receipt::Performed},  // no square
  };
  for (const Case& c : cases) {
    Game g = NetTrade(c.pending);
    const Game before = g;
    EXPECT_EQ(Send(g, c.sender, c.text), c.want) << c.text;
    EXPECT_TRUE(g == before) << c.text;
  }
}

TEST(TradeAndBuildCommands, TradeCommandsOnArrival) {
  Game g = NetTrade(false);
  EXPECT_EQ(Send(g, 1, "TRS 106"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TRS 211"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TM1 0050"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TM1 1009"), Receipt::Performed);  // the units digit is not read
  EXPECT_EQ(Send(g, 1, "TM2 0200"), Receipt::Performed);
  EXPECT_EQ(g.OwnSide.Money, 1050);
  EXPECT_EQ(g.PartnerSide.Money, 200);
  EXPECT_EQ(g.OwnSide.Count, 1);
  EXPECT_EQ(g.PartnerSide.Count, 1);
  EXPECT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
  EXPECT_EQ(g.ProposalPending, 1);
  // The partner accepts on his own machine.
  EXPECT_EQ(Send(g, 2, "TRO "), Receipt::Performed);
  EXPECT_EQ(g.ProposalPending, 0);
  EXPECT_EQ(g.Square(6).Owner, 2);
  EXPECT_EQ(g.Square(11).Owner, 1);
  EXPECT_EQ(g.Player(1).Money, 1500 - 1050 + 200);
  EXPECT_EQ(g.Player(2).Money, 1500 + 1050 - 200);
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

// A proposed offer waits for its partner unchanged, in a network game and at
// a shared table alike: every command that would change it is refused, and
// the partner's OK carries out exactly the offer he saw.
TEST(TradeAndBuildCommands, AProposedOfferIsFrozenUntilItIsAnswered) {
  for (const bool network : {true, false}) {
    Game g = NetTrade(false);
    g.NetworkGame = network ? 1 : 0;
    ASSERT_EQ(Send(g, 1, "TRS 106"), Receipt::Performed);
    ASSERT_EQ(Send(g, 1, "TM2 0100"), Receipt::Performed);
    ASSERT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
    const int mark = OfferMark(g);
    const Game proposed = g;
    for (const char* change : {"TRS 105", "TRS 106", "TRS 211", "TM1 0050", "TM2 0100", "TRL ",
                               "TRR ", "TRM ", "TRU ", "TRP ", "TRO "}) {
      EXPECT_EQ(Send(g, 1, change), Receipt::Refused) << change << " network " << network;
      EXPECT_TRUE(g == proposed) << change;
    }
    // An OK for another offer than this one is no answer to it.
    EXPECT_EQ(Send(g, 2, "TRO " + std::to_string(mark % kOfferMarkMax + 1)), Receipt::Refused);
    EXPECT_TRUE(g == proposed);
    // A hand-made client's marks that are no marks.
    for (const char* bad : {"TRO 0", "TRO 1000000", "TRO 0000001", "TRO x", "TRO -5", "TRO 12a",
                            "TRO  1", "TRO 1 "}) {
      EXPECT_EQ(Send(g, 2, bad), Receipt::BadArgument) << bad;
      EXPECT_TRUE(g == proposed) << bad;
    }

    // The proposer takes it back: it stays on the screen and may change.
    ASSERT_EQ(Send(g, 1, "TRC "), Receipt::Performed);
    EXPECT_EQ(g.TurnScreen, ssTrade);
    EXPECT_EQ(g.ProposalPending, 0);
    EXPECT_EQ(g.OwnSide, proposed.OwnSide);
    EXPECT_EQ(Send(g, 2, "TRO " + std::to_string(mark)), Receipt::NotAllowed);
    ASSERT_EQ(Send(g, 1, "TM2 0100"), Receipt::Performed);
    ASSERT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
    // The partner refuses: the offer stays, to be changed and proposed again.
    ASSERT_EQ(Send(g, 2, "TRC "), Receipt::Performed);
    EXPECT_EQ(g.TurnScreen, ssTrade);
    EXPECT_EQ(g.ProposalPending, 0);
    EXPECT_EQ(g.PartnerSide.Money, 200);
    EXPECT_EQ(g.Square(6).Owner, 1);
    ASSERT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
    // The OK of the offer as it stands carries it out.
    ASSERT_EQ(Send(g, 2, "TRO " + std::to_string(OfferMark(g))), Receipt::Performed);
    EXPECT_EQ(g.Square(6).Owner, 2);
    EXPECT_EQ(g.Player(1).Money, 1700);
    EXPECT_EQ(g.Player(2).Money, 1300);
    EXPECT_EQ(g.TurnScreen, ssBoard);
  }
}

// The turn waits with a pending offer: a roll, a purchase or the turn's end
// (open before the offer went out) would change what it stands on.
TEST(TradeAndBuildCommands, ThePlayersTurnWaitsWhileHisOfferDoes) {
  Game g = NetTrade(false);
  g.Actions[actDice] = {true, true};
  g.Actions[actNext] = {true, true};
  g.Player(1).Position = 1;  // a land for sale
  for (const char* turn : {"DIC 35", "NXT ", "BUY "}) {
    Game open = g;
    EXPECT_EQ(Send(open, 1, turn), Receipt::Performed) << turn;
    Game frozen = g;
    ASSERT_EQ(Send(frozen, 1, "TRP "), Receipt::Performed);
    const Game proposed = frozen;
    EXPECT_EQ(Send(frozen, 1, turn), Receipt::Refused) << turn;
    EXPECT_TRUE(frozen == proposed) << turn;
    ASSERT_EQ(Send(frozen, 1, "TRC "), Receipt::Performed);  // taken back
    EXPECT_EQ(Send(frozen, 1, turn), Receipt::Performed) << turn;
  }
}

// A partner who leaves the game while an offer waits for him takes the trade
// with him: the screen closes and the proposer's turn goes on.
TEST(TradeAndBuildCommands, ThePartnerLeavingEndsThePendingOffer) {
  Game g = NetTrade(false);
  g.Actions[actDice] = {true, true};
  ASSERT_EQ(Send(g, 1, "TRS 106"), Receipt::Performed);
  ASSERT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
  ASSERT_EQ(Send(g, kHostSlot, "LFT 2"), Receipt::Performed);
  EXPECT_EQ(g.ProposalPending, 0);
  EXPECT_EQ(g.TurnScreen, ssBoard);
  EXPECT_EQ(g.Square(6).Owner, 1);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_EQ(Send(g, 1, "DIC 35"), Receipt::Performed);
}

// At a shared table the player on turn's OK asks the partner: nothing changes
// hands until the partner's own OK.
TEST(TradeAndBuildCommands, AHotSeatTradeChangesNothingUntilThePartnersOk) {
  Game g = NetTrade(false);
  g.NetworkGame = 0;
  ASSERT_EQ(Send(g, 1, "TRS 211"), Receipt::Performed);
  const Game offered = g;
  EXPECT_EQ(Send(g, 1, "TRO "), Receipt::Refused);
  EXPECT_TRUE(g == offered);
  EXPECT_EQ(Send(g, 2, "TRO "), Receipt::NotAllowed);
  ASSERT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
  EXPECT_EQ(g.Square(11).Owner, 2);
  EXPECT_EQ(AskedPerson(g), 2);
  ASSERT_EQ(Send(g, 2, "TRO "), Receipt::Performed);
  EXPECT_EQ(g.Square(11).Owner, 1);
  EXPECT_EQ(AskedPerson(g), 0);
}

// A computer partner's pause: the offer it was asked about stays as it was,
// and a withdrawn offer gets no answer.
TEST(TradeAndBuildCommands, AnOfferWaitsUnchangedForTheComputersAnswer) {
  for (const bool withdraw : {false, true}) {
    Game g = NetTrade(false);
    g.NetworkGame = 0;
    g.Player(2).Human = 0;
    OpenTrade(g);
    while (g.PartnerSide.Player != 2) NextPartner(g);
    ASSERT_EQ(Send(g, 1, "TM1 0100"), Receipt::Performed);
    ASSERT_EQ(Send(g, 1, "TRO "), Receipt::Performed);
    ASSERT_EQ(g.ComputerAccepts, 1);
    EXPECT_EQ(g.ProposalPending, 1);
    EXPECT_EQ(Send(g, 1, "TRS 211"), Receipt::Refused);
    EXPECT_EQ(Send(g, 1, "TRL "), Receipt::Refused);
    EXPECT_EQ(Send(g, 1, "TRO "), Receipt::Refused);
    if (withdraw) {
      ASSERT_EQ(Send(g, 1, "TRC "), Receipt::Performed);
    }
    EXPECT_EQ(Send(g, 2, "CPA "), withdraw ? Receipt::Refused : Receipt::Performed);
    EXPECT_EQ(g.Player(2).Money, withdraw ? 1500 : 1600);
    EXPECT_EQ(g.TurnScreen, withdraw ? ssTrade : ssBoard);
  }
}

TEST(TradeAndBuildCommands, BankModeAndPartnerCommands) {
  Game g = NetTrade(false);
  EXPECT_EQ(Send(g, 1, "TRL "), Receipt::Performed);
  EXPECT_EQ(g.PartnerSide.Player, 0);
  g.Square(5).Mortgaged = 1;
  EXPECT_EQ(Send(g, 1, "TRU "), Receipt::Performed);
  EXPECT_EQ(g.MortgageMode, 0);
  EXPECT_EQ(Send(g, 1, "TRS 105"), Receipt::Performed);
  EXPECT_EQ(g.OwnSide.Money, g.Square(5).Price / 2);
  EXPECT_EQ(Send(g, 1, "TRO "), Receipt::Performed);
  EXPECT_EQ(g.Square(5).Mortgaged, 0);
  // The trade is done: its commands wait for the next trade.
  EXPECT_EQ(Send(g, 1, "TRR "), Receipt::Refused);
  g.TurnScreen = ssTrade;
  EXPECT_EQ(Send(g, 1, "TRR "), Receipt::Performed);
  EXPECT_EQ(g.PartnerSide.Player, 2);
  // The mode buttons are the bank's only.
  EXPECT_EQ(Send(g, 1, "TRM "), Receipt::Refused);
  EXPECT_EQ(Send(g, 1, "TRL "), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TRM "), Receipt::Performed);
  EXPECT_EQ(g.MortgageMode, 1);
  EXPECT_EQ(Send(g, 1, "TRC "), Receipt::Performed);
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

TEST(TradeAndBuildCommands, BuildCommands) {
  // Only a square of a group the player owns whole, none of it mortgaged.
  for (auto [text, square] :
       {std::pair{"BLH 06", 6}, {"BLH 39", 39}, {"BLH 05", -1}, {"BLH 11", -1}, {"BLH 01", -1}}) {
    Game g = NetTrade(false);
    test::Own(g, 1, {8, 9, 37, 39, 15, 25, 35});
    test::Own(g, 2, {1, 3});
    g.TurnScreen = ssBoard;
    EXPECT_EQ(Send(g, 1, text), square >= 0 ? Receipt::Performed : Receipt::Refused) << text;
    EXPECT_EQ(g.SelectedSquare, square) << text;
    EXPECT_EQ(g.TurnScreen, square >= 0 ? ssBuild : ssBoard) << text;
  }
  Game g = NetTrade(false);
  test::Own(g, 1, {8, 9});
  EXPECT_EQ(Send(g, 1, "BLH 08"), Receipt::Refused);  // not during a trade
  g.TurnScreen = ssBoard;
  EXPECT_EQ(Send(g, 1, "BLH 08"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "BLD 2"), Receipt::Performed);
  EXPECT_EQ(g.Square(8).Houses, 2);
  EXPECT_EQ(g.Player(1).Money, 1500 - 2 * g.Square(8).HouseCost);
  EXPECT_EQ(g.TurnScreen, ssBoard);
  g.TurnScreen = ssBuild;
  EXPECT_EQ(Send(g, 1, "BLC "), Receipt::Performed);
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

// Computers that apply the same commands in the same order stay in step:
// one keeps the order (it draws the dice and the cards), the others apply
// what it applied; each player clicks on his own computer.
TEST(Order, ComputersApplyingTheSameCommandsStayInStep) {
  using K = CommandKey;
  std::vector<Game> games(3, NetGame(3));
  TimerSet timers;
  TimerPacing pace(timers);
  GameOrder host(games[0], pace, 977);
  host.applied = [&](int by, const Command& c) {
    for (std::size_t i = 1; i < games.size(); ++i) {
      ASSERT_EQ(PerformText(games[i], by, EncodeCommand(c)), Receipt::Performed);
    }
  };
  const auto click = [&](CommandKey key) {
    const Game& mine = games[static_cast<std::size_t>(games[0].CurrentPlayer - 1)];
    if (!ClickOpen(mine, mine.CurrentPlayer, key)) return false;
    return host.Request(mine.CurrentPlayer, MakeCommand(key)) == Receipt::Performed;
  };
  int clears = 0, lastUsed = 0;  // a deck dealt out and begun again
  for (int turn = 0; turn < 300 && games[0].Winner == 0; ++turn) {
    for (CommandKey key : {K::CRD, K::PAY, K::WAI, K::DIC}) {
      if (click(key)) break;
    }
    for (int i = 0; i < 4 && click(K::OKB); ++i) {
    }
    click(K::BUY);
    if (!click(K::NXT)) click(K::FIN);
    for (const Game& other : games) {
      ASSERT_EQ(StateHash(other), StateHash(games[0])) << "turn " << turn;
    }
    int used = 0;
    for (const TCardDeck* d : {&games[0].NewsDeck, &games[0].AlienDeck}) {
      for (auto u : d->Used) used += u;
    }
    clears += used < lastUsed ? 1 : 0;
    lastUsed = used;
  }
  int owned = 0;
  for (const TLand& land : games[0].Squares) owned += land.Owner != 0 ? 1 : 0;
  EXPECT_GT(owned, 5);
  EXPECT_GT(clears, 0);
}

// Only what a player may ask for is taken from a player.
TEST(Order, PlayersAskOnlyForWhatTheyMayGive) {
  Game g = NetGame();
  TimerSet timers;
  TimerPacing pace(timers);
  GameOrder order(g, pace, 1);
  for (const char* text : {"CHS 3", "CBK ", "LFT 2", "CMP 2", "CPA "}) {
    EXPECT_EQ(order.Request(1, DecodeCommand(text).command), Receipt::NotAllowed) << text;
  }
  EXPECT_EQ(order.Request(2, MakeCommand(CommandKey::DIC)), Receipt::NotAllowed);
  ASSERT_EQ(order.Request(1, MakeCommand(CommandKey::DIC)), Receipt::Performed);
  EXPECT_GE(g.Die1, 1);
  EXPECT_LE(g.Die1, 6);
}

}  // namespace
}  // namespace kelvaro

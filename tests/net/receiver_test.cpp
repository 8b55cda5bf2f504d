#include "net/receiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "core/board_clicks.h"
#include "core/rules_fixture.h"
#include "core/saved_games.h"
#include "core/turn.h"
#include "net/message.h"

namespace kelvaro {
namespace {

using testing::BoardGame;

// A network game seen from slot `local`, player 1 on turn, all started.
Game NetGame(int local = 3, int players = 4) {
  Game g = BoardGame(players);
  g.NetworkGame = 1;
  g.LocalSlot = local;
  g.StartedCount = players;
  return g;
}

// Everything a command could change.
struct Snapshot {
  SaveRecord record;
  std::string chat1, chat2;
  int started, screen, winner;
  bool chatTimer;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const Game& g) {
  return {
      MakeSaveRecord(g),           g.ChatLine1, g.ChatLine2, g.StartedCount, g.TurnScreen, g.Winner,
      g.Timers.Enabled(Timer_Chat)};
}

Receipt Send(Game& g, int sender, std::string_view text) {
  return DXPlayMessage(g, sender, EncodeMessage(text));
}

std::vector<std::uint8_t> Raw(std::int32_t kind, std::int32_t length, std::string_view text) {
  std::vector<std::uint8_t> b(8 + text.size());
  for (int i = 0; i < 4; ++i) {
    b[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(kind) >> (8 * i));
    b[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * i));
  }
  for (std::size_t i = 0; i < text.size(); ++i) b[8 + i] = static_cast<std::uint8_t>(text[i]);
  return b;
}

TEST(Message, EncodesTheRecordLayout) {
  const auto b = EncodeMessage("NXT ");
  ASSERT_EQ(b.size(), 16u);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[4], 4);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "NXT ");
  EXPECT_EQ(b[12], 0);
  const auto m = DecodeMessage(b);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Kind, 0);
  EXPECT_EQ(m->Text, "NXT ");
}

TEST(Message, DecodesPeerBytesCarefully) {
  const auto header = Raw(0, 4, "NXT");
  EXPECT_FALSE(DecodeMessage(std::span(header).first(7)));  // no whole header
  EXPECT_FALSE(DecodeMessage(Raw(0, 9, "DIC 35")));         // Length past the bytes
  EXPECT_FALSE(DecodeMessage(Raw(0, 0x7fffffff, "DIC 35")));
  EXPECT_EQ(DecodeMessage(Raw(0, -3, "DIC 35"))->Text, "");
  EXPECT_EQ(DecodeMessage(Raw(0, 6, std::string("DIC\0 35", 7)))->Text, "DIC");
  EXPECT_EQ(DecodeMessage(Raw(0, 3, "DIC 35"))->Text, "DIC");  // Length rules, not the bytes
  EXPECT_EQ(DecodeMessage(Raw(5, 4, "NXT "))->Kind, 5);
}

struct BadCase {
  int sender;
  std::string text;  // as a well-formed message; "" means use `raw`
  std::vector<std::uint8_t> raw;
};

class BadMessageTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadMessageTest, ChangesNothing) {
  const BadCase c = GetParam();
  Game g = NetGame(3);
  g.Current().Position = 5;
  const Snapshot before = Take(g);
  const Receipt r = c.raw.empty() ? Send(g, c.sender, c.text) : DXPlayMessage(g, c.sender, c.raw);
  EXPECT_NE(r, Receipt::Performed);
  EXPECT_TRUE(Take(g) == before) << c.text;
}

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  for (const char* t : {
           "NXT ", "DIC 35", "BUY ", "PAY ", "WAI ", "CRD ", "OKB ", "FIN ", "CHS 3", "CHN 3",
           "TRD ",  // game commands from a slot not on turn
       }) {
    cases.push_back({2, t, {}});
  }
  for (const char* t : {
           "DIC 70",    "DIC 07",    "DIC 3x",    "DIC 3",  "DIC",      "DIC -3",
           "DIC 3 5",                                                                       // dice
           "CHS 11",    "CHS 0",     "CHS ",      "CHS 1a", "CHS -1",   "CHN 00000000001",  // cards
           "PLN 5",     "PLN 1",     "PLN x",     "PLN ",                // player count
           "NAM 2 Eve", "NAM 9 Eve", "NAM x Eve",                        // another's name
           "PIC 2 3",   "PIC 1 7",   "PIC 1 0",   "PIC 1 ", "PIC 1 2x",  // tokens
           "LFT 1",     "LFT 5",     "LFT 0",     "LFT x",               // leaving
           "xyz",       "nxt ",      "NX",        "",                    // not commands
       }) {
    cases.push_back({1, t, {}});
  }
  cases.push_back({1, "", Raw(1, 4, "NXT ")});
  cases.push_back({1, "", Raw(0, 40, "NXT ")});
  cases.push_back({1, "", Raw(0, -1, "NXT ")});
  cases.push_back({1, "", {0, 0, 0}});
  cases.push_back({0, "NXT ", {}});
  cases.push_back({7, "NXT ", {}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, BadMessageTest, ::testing::ValuesIn(BadCases()));

TEST(Receiver, RollCommandMovesByTheDiceItCarries) {
  Game g = NetGame(3);
  ASSERT_EQ(Send(g, 1, "DIC 35"), Receipt::Performed);
  EXPECT_EQ(g.Die1, 3);
  EXPECT_EQ(g.Die2, 5);
  EXPECT_EQ(g.TargetSquare, 8);
  testing::Walk(g);
  EXPECT_EQ(g.Current().Position, 8);
}

TEST(Receiver, CardCommandsMarkAndShowTheCard) {
  Game g = NetGame(3);
  // Only the card a landing asked for: none before the roll onto square 2.
  EXPECT_EQ(Send(g, 1, "CHS 10"), Receipt::Refused);
  ASSERT_EQ(Send(g, 1, "DIC 11"), Receipt::Performed);
  testing::Walk(g);
  EXPECT_EQ(Send(g, 1, "CHN 07"), Receipt::Refused);  // the other deck
  ASSERT_EQ(Send(g, 1, "CHS 10"), Receipt::Performed);
  EXPECT_EQ(g.NewsDeck.Current, 10);
  EXPECT_TRUE(g.NewsDeck.used(10));
  EXPECT_FALSE(g.Actions[actDice].Visible);
  EXPECT_EQ(Send(g, 1, "CHS 3"), Receipt::Refused);  // once

  Game a = NetGame(3);
  a.Current().Position = 5;
  ASSERT_EQ(Send(a, 1, "DIC 11"), Receipt::Performed);
  testing::Walk(a);
  ASSERT_EQ(Send(a, 1, "CHN 07"), Receipt::Performed);
  EXPECT_EQ(a.AlienDeck.Current, 7);
}

TEST(Receiver, LobbyCommands) {
  Game g = NetGame(3);
  g.StartedCount = 0;
  EXPECT_EQ(Send(g, 2, "PLN 3"), Receipt::Performed);
  EXPECT_EQ(g.PlayerCount, 3);
  EXPECT_EQ(Send(g, 2, "NAM 2 Cassiopeia-7"), Receipt::Performed);
  EXPECT_EQ(g.Player(2).Name.text(), "Cassiopeia");
  EXPECT_EQ(Send(g, 2, "PIC 2 6"), Receipt::Performed);
  EXPECT_EQ(g.Player(2).Token, 6);
  // This instance chose its own token before sending.
  g.Player(3).Token = 2;
  EXPECT_EQ(Send(g, 3, "PIC 3 4"), Receipt::Performed);
  EXPECT_EQ(g.Player(3).Token, 2);
  Send(g, 2, "NPJ ");
  Send(g, 3, "NPJ ");
  EXPECT_EQ(g.StartedCount, 2);
}

TEST(Receiver, FinishAndLeave) {
  Game g = NetGame(3, 3);
  testing::Own(g, 9, 2, 2);
  EXPECT_EQ(Send(g, 1, "FIN "), Receipt::Refused);  // solvent
  g.Player(1).Money = -40;                          // and nothing to mortgage
  ASSERT_EQ(Send(g, 1, "FIN "), Receipt::Performed);
  EXPECT_EQ(g.Player(1).Bankrupt, 1);
  EXPECT_EQ(g.CurrentPlayer, 2);
  // Only the host's slot speaks for the session, even when its player is out.
  EXPECT_EQ(Send(g, 3, "LFT 2"), Receipt::NotAllowed);
  ASSERT_EQ(Send(g, 1, "LFT 2"), Receipt::Performed);
  const Snapshot once = Take(g);
  ASSERT_EQ(Send(g, 1, "LFT 2"), Receipt::Performed);
  EXPECT_TRUE(Take(g) == once);
  EXPECT_EQ(g.Square(9).Owner, 0);
  EXPECT_EQ(g.Player(2).Bankrupt, 1);
  // The leaver was on turn and one player is left: the turn passed to it and
  // it won.
  EXPECT_EQ(g.CurrentPlayer, 3);
  EXPECT_EQ(g.Winner, 3);
}

TEST(Receiver, ALeaverOnTurnPassesTheTurnAndClosesItsTrade) {
  Game g = NetGame(3, 4);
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
    EXPECT_EQ(Send(g, 1, bad), Receipt::BadArgument) << bad;
  }
}

TEST(Receiver, ChatKeepsTheLastTwoLines) {
  Game g = NetGame(3);
  for (const char* line : {"CHT Ann: one", "CHT Bo: two", "CHT Cy: three"}) {
    ASSERT_EQ(Send(g, 4, line), Receipt::Performed);
  }
  EXPECT_EQ(g.ChatLine1, "Bo: two");
  EXPECT_EQ(g.ChatLine2, "Cy: three");
  EXPECT_TRUE(g.Timers.Enabled(Timer_Chat));
}

// A peer's long name or chat line is cut to its room between two characters:
// half a character would keep the text from drawing.
TEST(Receiver, LongNamesAndChatLinesAreCutBetweenCharacters) {
  Game g = NetGame(3);
  g.StartedCount = 0;
  ASSERT_EQ(Send(g, 2,
                 "NAM 2 Zo\xC3\xAB"
                 "abcde\xC3\xB6x"),
            Receipt::Performed);
  EXPECT_EQ(g.Player(2).Name.text(),
            "Zo\xC3\xAB"
            "abcde");
  const std::string a199(199, 'a');
  ASSERT_EQ(Send(g, 2, "CHT " + a199 + "\xC3\xA9zz"), Receipt::Performed);
  EXPECT_EQ(g.ChatLine1, a199);
}

TEST(Receiver, TradeCommandOpensTheTradeScreen) {
  Game g = NetGame(3);
  ASSERT_EQ(Send(g, 1, "TRD "), Receipt::Performed);
  EXPECT_EQ(g.TurnScreen, ssTrade);
}

// Instances on one in-process bus: a send reaches every instance, the
// sender's own synchronously, in one order.
struct Bus {
  struct Link : Shell {
    Bus* bus = nullptr;
    int slot = 0;
    void SendCommand(std::string_view text) override {
      const auto bytes = EncodeMessage(text);
      for (Game* g : bus->games) DXPlayMessage(*g, slot, bytes);
    }
  };
  std::vector<Game*> games;
  std::vector<std::unique_ptr<Link>> links;
  void Join(Game& g) {
    auto link = std::make_unique<Link>();
    link->bus = this;
    link->slot = g.LocalSlot;
    g.shell = link.get();
    games.push_back(&g);
    links.push_back(std::move(link));
  }
};

TEST(Lockstep, InstancesStayInStepOverManyTurns) {
  std::vector<Game> games;
  for (int slot = 1; slot <= 3; ++slot) {
    games.push_back(NetGame(slot, 3));
    games.back().Random.Seed(static_cast<std::uint64_t>(slot) * 977);  // each draws its own
  }
  Bus bus;
  for (Game& g : games) bus.Join(g);
  auto settle = [&] {
    for (Game& g : games) testing::Settle(g);
  };
  auto onTurn = [&]() -> Game& {
    return games[static_cast<std::size_t>(games[0].CurrentPlayer - 1)];
  };
  int clears = 0, lastUsed = 0;  // a deck dealt out and begun again
  for (int turn = 0; turn < 300 && games[0].Winner == 0; ++turn) {
    settle();
    Game& g = onTurn();
    for (BoardArea a : {BoardArea::UseCard, BoardArea::Pay, BoardArea::Wait, BoardArea::Dice}) {
      if (BoardAreaClick(g, a)) break;
    }
    settle();
    for (int i = 0; i < 4 && BoardAreaClick(onTurn(), BoardArea::CardOK); ++i) settle();
    BoardAreaClick(onTurn(), BoardArea::Buy);
    settle();
    if (!BoardAreaClick(onTurn(), BoardArea::EndTurn)) BoardAreaClick(onTurn(), BoardArea::Finish);
    settle();
    const SaveRecord first = MakeSaveRecord(games[0]);
    for (const Game& other : games) ASSERT_EQ(MakeSaveRecord(other), first) << "turn " << turn;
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

}  // namespace
}  // namespace kelvaro

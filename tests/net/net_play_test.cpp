// The host's game between its session and a joiner written by hand: what a
// joiner asks for is checked by the host's order, the host draws the dice,
// and every request is answered. Loopback only.
#include "net/net_play.h"

#include <gtest/gtest.h>

#include "clock/timer_pacing.h"
#include "core/game.h"
#include "core/order.h"
#include "files/board_file.h"
#include "net/session_peers.h"

namespace kelvaro::net {
namespace {

using namespace test;

struct HostGame {
  Game g;
  TimerSet timers;
  TimerPacing pace{timers};
  std::unique_ptr<Session> session;
  GameOrder order{g, pace, 7};
  NetPlay play;
  explicit HostGame(HostOptions o = Hosting(2))
      : session(Session::Host(std::move(o))), play(g, *session, &order) {
    SetUpNewPlayers(g, 1500);
    g.Squares = ReadBoardFile(BoardFilePath(KELVARO_GAME_DIR, "space"));
    g.CurrentPlayer = 1;
    order.passOn = [this](int by, const Command& c) { session->Order(by, EncodeCommand(c)); };
  }
  void Pump() {
    session->WaitForEvent(50ms);
    play.Pump();
  }
};

// What the joiner reads until its request is answered: the texts ordered
// meanwhile ("slot:text").
std::vector<std::string> Ask(HostGame& host, RawPeer& raw, const std::string& text) {
  raw.Command(text);
  std::vector<std::string> ordered;
  raw.Timeout(100ms);
  for (int i = 0; i < 200; ++i) {
    host.Pump();
    for (;;) {
      const auto f = raw.Read();
      if (!f) break;
      if (f->first == FrameType::Done) return ordered;
      if (f->first != FrameType::Ordered) continue;
      ByteReader in(f->second);
      in.U32();
      const int slot = in.U8();
      ordered.push_back(std::to_string(slot) + ":" + in.Str(kMaxCommandText));
    }
  }
  ADD_FAILURE() << text << " was never answered";
  return ordered;
}

TEST(NetPlay, TheHostsOrderChecksEveryRequestAndDrawsTheDice) {
  HostGame host;
  RawPeer raw(host.session->Port());
  ASSERT_TRUE(raw.Seat("Raw"));
  // Before the start only chat is taken.
  EXPECT_EQ(Ask(host, raw, "NPJ "), std::vector<std::string>{});
  EXPECT_EQ(Ask(host, raw, "CHT Raw: hi"), std::vector<std::string>{"2:CHT Raw: hi"});
  host.play.Start();
  raw.Frame(FrameType::Start, {});
  for (int i = 0; i < 100 && host.g.StartedCount < 2; ++i) host.Pump();
  ASSERT_EQ(host.g.StartedCount, 2);
  // The seats set up by the host's order come first.
  const auto setUp = Ask(host, raw, "CHT Raw: ready");
  ASSERT_FALSE(setUp.empty());
  EXPECT_EQ(setUp.front(), "1:PLN 2");
  EXPECT_EQ(setUp.back(), "2:CHT Raw: ready");

  struct Case {
    const char* asked;
    bool ordered;
  };
  const Case cases[] = {
      {"DIC 66", false},  // not on turn
      {"LFT 1", false},   // the host's alone
      {"PLN 4", false},
      {"HUM 1", false},
      {"NAM 1Mallory", false},  // another seat's name
      // Once the game has begun a seat's own name, ship and start are no
      // more to be had: the host's order gave them when it began.
      {"NAM 2 Ada", false},
      {"PIC 2 1", false},
      {"NPJ ", false},
      {"CHT Raw: still here", true},
  };
  for (const Case& c : cases) {
    const auto ordered = Ask(host, raw, c.asked);
    EXPECT_EQ(ordered.size(), c.ordered ? 1u : 0u) << c.asked;
  }
  EXPECT_EQ(host.g.Player(1).Bankrupt, 0);
  EXPECT_EQ(host.g.PlayerCount, 2);
  EXPECT_EQ(host.g.Player(2).Name.text(), "Raw");
  EXPECT_EQ(host.g.Player(2).Token, 2);
  // A line is cleaned before it is ordered: nothing turns the text round,
  // nothing hides, no terminal escape, no broken character, no second line.
  EXPECT_EQ(Ask(host, raw, "CHT \xE2\x80\xAEnioj\xE2\x80\x8B \x1B[31mme\nnow\xFF"),
            std::vector<std::string>{"2:CHT nioj me now?"});

  // On turn, the joiner asks for a roll; the dice are the host's.
  host.g.CurrentPlayer = 2;
  const auto rolled = Ask(host, raw, "DIC 66");
  ASSERT_FALSE(rolled.empty());
  EXPECT_TRUE(rolled[0].starts_with("2:DIC ")) << rolled[0];
  EXPECT_NE(rolled[0], "2:DIC 66");
  EXPECT_EQ(rolled[0], "2:DIC " + std::to_string(host.g.Die1) + std::to_string(host.g.Die2));
}

// A saved game goes on: the host's game stays the one loaded, reaches the
// joiners first, and then the host's order says who plays each seat: the
// joiner who took it, the computer where nobody did.
TEST(NetPlay, ASavedGameGoesOnWithTheComputerInTheSeatsNobodyTook) {
  HostOptions o = Hosting(2);
  o.savedSeats = {{"Ann", 2}, {"Bob", 5}, {"Cy", 1}};
  HostGame host(o);
  host.g.PlayerCount = 3;
  for (int s = 1; s <= 3; ++s) host.g.Player(s).Name.assign(o.savedSeats[s - 1].name);
  for (int s = 1; s <= 3; ++s) host.g.Player(s).Human = 0;
  host.g.Player(2).Money = 1234;

  RawPeer raw(host.session->Port());
  ASSERT_TRUE(raw.Seat("BOB"));
  const auto seated = [&] {
    const Roster r = host.session->roster();
    return r.players.size() == 3 && r.players[1].player == "BOB";
  };
  for (int i = 0; i < 100 && !seated(); ++i) host.Pump();
  ASSERT_TRUE(seated());
  EXPECT_EQ(host.g.Player(2).Name.text(), "Bob");  // the lobby left the game alone
  host.play.Start();
  raw.Frame(FrameType::Start, {});
  for (int i = 0; i < 100 && host.g.StartedCount < 3; ++i) host.Pump();
  // What the joiner reads after the lobby: the host's game, then the seats.
  std::vector<std::string> read;
  raw.Timeout(2s);
  while (read.size() < 4) {
    const auto f = raw.Read();
    if (!f) break;
    ByteReader in(f->second);
    if (f->first == FrameType::State) {
      read.push_back("state");
    } else if (f->first == FrameType::Ordered) {
      in.U32();
      const int slot = in.U8();
      read.push_back(std::to_string(slot) + ":" + in.Str(kMaxCommandText));
    }
  }
  EXPECT_EQ(read, (std::vector<std::string>{"state", "1:HUM 1", "1:HUM 2", "1:CMP 3"}));
  EXPECT_EQ(host.g.NetworkGame, 1);
  EXPECT_EQ(host.g.Player(2).Money, 1234);
  EXPECT_EQ(host.g.Player(2).Human, 1);
  EXPECT_EQ(host.g.Player(3).Human, 0);
}

}  // namespace
}  // namespace kelvaro::net

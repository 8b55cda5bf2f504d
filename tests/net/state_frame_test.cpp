// The host's shared game on the wire, with hand-made peers on either side: a
// joiner takes only a state that follows the order it has and fits its
// bounds, and only a game the rules can go on from; a joiner's asks reach the
// host's game one at a time.
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/state_hash.h"
#include "files/board_file.h"
#include "net/net_play.h"
#include "net/session_impl.h"
#include "net/session_peers.h"

namespace kelvaro::net {
namespace {

using namespace test;

Game BoardGame() {
  Game g;
  SetUpNewPlayers(g, 1500);
  g.Squares = ReadBoardFile(BoardFilePath(KELVARO_GAME_DIR, "space"));
  g.CurrentPlayer = 1;
  g.PlayerCount = 2;
  return g;
}

// Bo joined a host written by hand, which has ordered one command.
struct FakeHost {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io, {asio::ip::make_address("127.0.0.1"), 0}};
  RawPeer raw;
  std::unique_ptr<Session> bo;

  FakeHost() {
    JoinOptions o;
    o.host = "127.0.0.1";
    o.port = acceptor.local_endpoint().port();
    o.playerName = "Bo";
    bo = Session::Join(o);
    acceptor.accept(raw.socket);
    raw.Timeout(20s);
    if (!HostHandshake(raw, "")) return;
    ByteWriter welcome;
    welcome.U8(2);
    welcome.U32(0);
    WriteRoster(welcome, Roster{"Fake", 2, 1500, {{1, "Host", 1}, {2, "Bo", 2}}});
    welcome.Raw(SeatKey{});
    welcome.U8(0);
    raw.Frame(FrameType::Welcome, welcome.bytes);
    ByteWriter ordered;
    ordered.U32(1);
    ordered.U8(1);
    ordered.Str("CHT Host: hello");
    raw.Frame(FrameType::Ordered, ordered.bytes);
  }
  // Bo's events until one of `kinds` (or nothing for a while).
  std::optional<SessionEvent> Await(std::initializer_list<Kind> kinds) {
    for (int i = 0; i < 200; ++i) {
      bo->WaitForEvent(100ms);
      for (SessionEvent& e : bo->Poll()) {
        for (Kind k : kinds) {
          if (e.kind == k) return std::move(e);
        }
      }
    }
    return std::nullopt;
  }
};

TEST(StateFrame, AJoinerTakesOnlyAStateThatFollowsItsOrderWithinBounds) {
  const std::vector<std::uint8_t> game = GameBytes(BoardGame());
  struct Case {
    const char* what;
    std::function<void(ByteWriter&)> write;
    bool taken;
  };
  const Case cases[] = {
      {"after the last command",
       [&](ByteWriter& w) {
         w.U32(1);
         w.Bytes(game);
       },
       true},
      {"behind the order",
       [&](ByteWriter& w) {
         w.U32(0);
         w.Bytes(game);
       },
       false},
      {"ahead of the order",
       [&](ByteWriter& w) {
         w.U32(2);
         w.Bytes(game);
       },
       false},
      {"longer than any state",
       [&](ByteWriter& w) {
         w.U32(1);
         w.Bytes(std::vector<std::uint8_t>(kMaxStateBytes + 1));
       },
       false},
      {"a length past its frame",
       [&](ByteWriter& w) {
         w.U32(1);
         w.U32(static_cast<std::uint32_t>(game.size() + 10));
         w.Raw(game);
       },
       false},
      {"bytes after it",
       [&](ByteWriter& w) {
         w.U32(1);
         w.Bytes(game);
         w.U8(0);
       },
       false},
  };
  for (const Case& c : cases) {
    FakeHost host;
    ASSERT_TRUE(host.Await({Kind::Joined})) << c.what;
    ByteWriter w;
    c.write(w);
    host.raw.Frame(FrameType::State, w.bytes);
    // A bad one breaks the link off (the joiner would try again).
    const auto e = host.Await({Kind::State, Kind::LinkLost});
    ASSERT_TRUE(e) << c.what;
    EXPECT_EQ(e->kind, c.taken ? Kind::State : Kind::LinkLost) << c.what;
    if (c.taken) {
      EXPECT_EQ(e->seq, 1u);
      EXPECT_EQ(e->state, game);
    }
  }
}

TEST(StateFrame, AJoinersGameTakesOnlyAGameTheRulesCanGoOnFrom) {
  Game sent = BoardGame();
  sent.Player(2).Money = 777;
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;
    bool taken;
  };
  const Case cases[] = {
      {"a sound game", [&] { return GameBytes(sent); }, true},
      {"one byte short",
       [&] {
         auto b = GameBytes(sent);
         b.pop_back();
         return b;
       },
       false},
      {"nine players",
       [&] {
         Game bad = sent;
         bad.PlayerCount = 9;
         return GameBytes(bad);
       },
       false},
      {"a player off the board",
       [&] {
         Game bad = sent;
         bad.Player(1).Position = 400;
         return GameBytes(bad);
       },
       false},
      // The start bonus, the pot or a rent would overflow it.
      {"money at the edge of an int32",
       [&] {
         Game bad = sent;
         bad.Player(2).Money = 2'147'483'600;
         return GameBytes(bad);
       },
       false},
      {"an offer of less than nothing",
       [&] {
         Game bad = sent;
         bad.OwnSide.Money = -2'000'000'000;
         return GameBytes(bad);
       },
       false},
  };
  for (const Case& c : cases) {
    FakeHost host;
    Game g = BoardGame();
    Game before;
    NetPlay play(g, *host.bo, nullptr);
    ByteWriter w;
    w.U32(1);
    w.Bytes(c.bytes());
    bool sent = false, shown = false;
    for (int i = 0; i < 200; ++i) {
      host.bo->WaitForEvent(100ms);
      for (const SessionEvent& e : play.Pump()) shown = shown || e.kind == Kind::State;
      if (!sent && play.Seq() == 1) {
        // The lobby's names and the first command are in.
        sent = true;
        before = g;
        host.raw.Frame(FrameType::State, w.bytes);
        // A command after it tells that the state was read, taken or not.
        ByteWriter chat;
        chat.U32(2);
        chat.U8(1);
        chat.Str("CHT Host: after");
        host.raw.Frame(FrameType::Ordered, chat.bytes);
      }
      if (sent && play.Seq() == 2) break;
    }
    ASSERT_TRUE(sent) << c.what;
    EXPECT_EQ(shown, c.taken) << c.what;
    EXPECT_EQ(play.Seq(), 2u) << c.what;
    if (c.taken) {
      EXPECT_EQ(g.Player(2).Money, 777) << c.what;
    } else {
      EXPECT_TRUE(g == before) << c.what;
    }
    // Taken unasked, it is no mended drift: no line, no log.
    EXPECT_FALSE(play.LastResync()) << c.what;
  }
}

TEST(StateFrame, AJoinersAsksReachTheHostOneAtATime) {
  Peer host = HostPeer(Hosting(2));
  RawPeer raw(host.s->Port());
  ASSERT_TRUE(raw.Seat("Raw"));
  raw.Timeout(100ms);
  auto asks = [&] {
    int n = 0;
    for (int i = 0; i < 10; ++i) {
      host.s->WaitForEvent(20ms);
      for (const auto& e : host.s->Poll()) n += e.kind == Kind::StateAsked && e.slot == 2;
    }
    return n;
  };
  for (int i = 0; i < 20; ++i) raw.Frame(FrameType::StateAsk, {});
  EXPECT_EQ(asks(), 1);
  host.s->Order(1, "CHT Ada: hi", 0x1234u);
  host.s->SendState(2, {1, 2, 3});
  std::optional<std::pair<FrameType, std::vector<std::uint8_t>>> f;
  for (int i = 0; i < 50 && (!f || f->first != FrameType::State); ++i) {
    f = raw.Read();
    if (f && f->first == FrameType::Ordered) {
      // The hash goes after the text.
      ByteReader in(f->second);
      EXPECT_EQ(in.U32(), 1u);
      in.U8();
      EXPECT_EQ(in.Str(kMaxCommandText), "CHT Ada: hi");
      EXPECT_EQ(in.U64(), 0x1234u);
      EXPECT_TRUE(in.AtEnd());
    }
  }
  ASSERT_TRUE(f && f->first == FrameType::State);
  ByteReader in(f->second);
  EXPECT_EQ(in.U32(), 1u);
  EXPECT_EQ(in.Bytes(kMaxStateBytes), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(in.AtEnd());
  // Answered, it may ask again; an ask with a payload breaks the protocol.
  raw.Frame(FrameType::StateAsk, {});
  EXPECT_EQ(asks(), 1);
  raw.Frame(FrameType::StateAsk, {0});
  EXPECT_TRUE(raw.ClosedByHost());
}

// A host that sends whole games faster than the joiner takes them is gone
// before they hold much memory: the joiner's queue is bounded in bytes, not
// only in events.
TEST(StateFrame, AHostThatFloodsWholeGamesIsGone) {
  FakeHost host;
  ByteWriter w;
  w.U32(0);
  w.Bytes(std::vector<std::uint8_t>(kMaxStateBytes - 64, 7));
  const auto frame = w.bytes;
  // Bo's main thread takes nothing meanwhile: some 25 MB of games wait.
  const int sent = 1600;
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < sent; ++i) {
    const auto f = host.raw.Encode(FrameType::State, frame);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  host.raw.Write(bytes);
  int states = 0;
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    host.bo->WaitForEvent(100ms);
    for (const SessionEvent& e : host.bo->Poll()) {
      states += e.kind == Kind::State ? 1 : 0;
      // A host that breaks the protocol is a lost link (the joiner tries again).
      gone = gone || e.kind == Kind::HostLeft || e.kind == Kind::LinkLost;
    }
  }
  EXPECT_TRUE(gone);
  EXPECT_LT(states, sent / 2);
}

// A host that orders far more game commands than a game holds is left; the
// joiner's game stops taking them and says why.
TEST(StateFrame, AHostThatOrdersFarMoreThanAGameHoldsIsLeft) {
  FakeHost host;
  Game g = BoardGame();
  NetPlay play(g, *host.bo, nullptr);
  play.SetCommandLimit(40);
  std::vector<std::uint8_t> bytes;
  // Chat is no game command: only the NXTs count.
  for (std::uint32_t seq = 2; seq < 2 + 100; ++seq) {
    ByteWriter w;
    w.U32(seq);
    w.U8(1);
    w.Str(seq % 2 == 0 ? "CHT Host: hello" : "NXT ");
    const auto f = host.raw.Encode(FrameType::Ordered, w.bytes);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  host.raw.Write(bytes);
  std::optional<SessionEvent> left;
  for (int i = 0; i < 200 && !left; ++i) {
    host.bo->WaitForEvent(100ms);
    for (SessionEvent& e : play.Pump()) {
      if (e.kind == Kind::HostLeft) left = std::move(e);
    }
  }
  ASSERT_TRUE(left);
  EXPECT_EQ(left->text, kTooManyCommands);
  EXPECT_TRUE(play.Over());
  EXPECT_LE(play.Seq(), 2u + 2 * 41);
  EXPECT_GE(play.Seq(), 2u + 2 * 40 - 1);
}

}  // namespace
}  // namespace kelvaro::net

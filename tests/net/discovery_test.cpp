// Finding games: real hosts and hand-made answering programs, every socket on
// the loopback range (127.0.0.0/8), nothing broadcast.
#include "net/discovery.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <thread>

#include "net/wire.h"

namespace kelvaro::net {
namespace {

using namespace std::chrono_literals;
using asio::ip::udp;
using State = TypedAnswer::State;

// A search and the list as it last changed.
struct Search {
  std::mutex m;
  std::condition_variable cv;
  bool woken = false;
  Finder finder{[this] {
    std::lock_guard l(m);
    woken = true;
    cv.notify_all();
  }};
  FoundSessions now;

  // Waits until the list is as wanted (a bound keeps a broken build from
  // hanging the suite; it is no timing check).
  bool Await(const std::function<bool(const FoundSessions&)>& want) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
      if (auto f = finder.TakeChanged()) now = std::move(*f);
      if (want(now)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::unique_lock l(m);
      cv.wait_for(l, 100ms, [this] { return woken; });
      woken = false;
    }
  }
  bool AwaitRoundEnd() {
    return Await([](const FoundSessions& f) { return f.roundDone; });
  }
};

FindOptions Typed(std::vector<Address> typed, std::chrono::milliseconds wait = 1500ms) {
  FindOptions o;
  o.broadcast = false;  // a test never broadcasts
  o.typed = std::move(typed);
  o.wait = wait;
  return o;
}

SessionInfo Game(std::uint64_t id, std::string name = "Rings") {
  SessionInfo info;
  info.port = 4000;
  info.sessionName = std::move(name);
  info.hostName = "Ada";
  info.playerCount = 4;
  info.joined = 2;
  info.version = std::string(kNetVersion);
  info.gameId = id;
  return info;
}

// A hand-made program that answers queries as the test says: its first
// socket is the address a player types; the others stand for more
// computers on the network.
class Answerer {
 public:
  using Reply = std::function<void(Answerer&, const udp::endpoint& searcher)>;
  explicit Answerer(Reply reply, const std::vector<std::string>& addresses = {"127.0.0.1"})
      : reply_(std::move(reply)) {
    for (const std::string& a : addresses) {
      udp::socket& s = sockets_.emplace_back(io_);
      s.open(udp::v4());
      s.bind({asio::ip::make_address(a), 0});
    }
    Receive();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~Answerer() {
    io_.stop();
    thread_.join();
  }
  Address At(std::size_t i = 0) const {
    auto it = sockets_.begin();
    std::advance(it, i);
    const auto e = it->local_endpoint();
    return {e.address().to_string(), e.port()};
  }
  void Send(std::size_t i, const udp::endpoint& to, const SessionInfo& info) {
    auto it = sockets_.begin();
    std::advance(it, i);
    asio::error_code ec;
    it->send_to(asio::buffer(EncodeAnswer(info)), to, 0, ec);
  }
  void SendRaw(std::size_t i, const udp::endpoint& to, const std::vector<std::uint8_t>& bytes) {
    auto it = sockets_.begin();
    std::advance(it, i);
    asio::error_code ec;
    it->send_to(asio::buffer(bytes), to, 0, ec);
  }
  std::atomic<bool> answering{true};
  std::atomic<int> queries{0};

 private:
  void Receive() {
    sockets_.front().async_receive_from(asio::buffer(buffer_), from_,
                                        [this](const asio::error_code& ec, std::size_t n) {
                                          if (ec) return;
                                          if (IsQuery(std::span(buffer_.data(), n))) {
                                            ++queries;
                                            if (answering) reply_(*this, from_);
                                          }
                                          Receive();
                                        });
  }
  Reply reply_;
  asio::io_context io_;
  std::list<udp::socket> sockets_;
  std::array<std::uint8_t, 1024> buffer_{};
  udp::endpoint from_;
  std::thread thread_;
};

std::vector<std::string> Loopbacks(int first, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("127.0.0." + std::to_string(first + i));
  return out;
}

TEST(Discovery, AHostAnswersAQueryToItsAddress) {
  HostOptions o;
  o.sessionName = "Rings";
  o.playerName = "Ada";
  o.password = "pw";
  o.playerCount = 3;
  o.port = 0;
  o.bindAddress = "127.0.0.1";
  auto host = Session::Host(o);
  o.sessionName = "Moons";
  o.password.clear();
  auto other = Session::Host(o);
  Search s;
  s.finder.Search(Typed({{"127.0.0.1", host->Port()}, {"127.0.0.1", other->Port()}}));
  ASSERT_TRUE(s.Await([](const FoundSessions& f) { return f.sessions.size() == 2; }));
  const SessionInfo& rings =
      s.now.sessions[0].sessionName == "Rings" ? s.now.sessions[0] : s.now.sessions[1];
  const SessionInfo& moons = &rings == &s.now.sessions[0] ? s.now.sessions[1] : s.now.sessions[0];
  EXPECT_EQ(rings.address, "127.0.0.1");
  EXPECT_EQ(rings.port, host->Port());
  EXPECT_EQ(rings.hostName, "Ada");
  EXPECT_EQ(rings.playerCount, 3);
  EXPECT_EQ(rings.joined, 1);
  EXPECT_TRUE(rings.password);
  EXPECT_FALSE(rings.started);
  EXPECT_EQ(rings.version, kNetVersion);
  EXPECT_TRUE(rings.freeSeats.empty());
  EXPECT_EQ(moons.port, other->Port());
  EXPECT_FALSE(moons.password);
  // Two games on one computer are two games.
  EXPECT_NE(rings.gameId, moons.gameId);
  ASSERT_TRUE(s.Await([](const FoundSessions& f) {
    return f.typed.size() == 2 && f.typed[0].state == State::Answered &&
           f.typed[1].state == State::Answered;
  }));
}

TEST(Discovery, AnswersRoundTripAndJunkIsNoAnswer) {
  SessionInfo info{"", 4000, "S", "H", 4, 2, true, true, "v", 0x0123456789abcdefULL, {"Bo", "Cy"}};
  EXPECT_EQ(DecodeAnswer(EncodeAnswer(info)), info);
  auto bytes = EncodeAnswer(info);
  const auto changed = [&](std::size_t fromEnd, std::uint8_t v) {
    auto b = bytes;
    b[b.size() - fromEnd] = v;
    return b;
  };
  // From the end: the seats (2 + 2 + 2 + 2 bytes), their count, the game
  // (8), the port (4), flags, joined, players.
  const std::size_t seats = 8, count = seats + 1, flags = count + 12 + 1;
  const std::vector<std::vector<std::uint8_t>> junk = {
      {},
      EncodeQuery(),
      std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1),  // short
      [&] {
        auto b = bytes;
        b.push_back(0);
        return b;
      }(),                    // trailing byte
      changed(flags + 2, 9),  // 9 players
      changed(flags + 1, 5),  // more joined than players
      changed(flags, 4),      // an unknown flag
      changed(flags, 1),      // free seats in a game not started
      changed(count, 4),      // four free seats
  };
  for (const auto& j : junk) EXPECT_FALSE(DecodeAnswer(j)) << j.size();
  EXPECT_TRUE(IsQuery(EncodeQuery()));

  // The longest answer there can be is shorter than a query: whoever forges
  // the searcher's address gets no more bytes than were sent.
  const std::string longest(100, 'x');
  SessionInfo big{"",
                  65535,
                  longest,
                  longest,
                  4,
                  4,
                  true,
                  true,
                  longest,
                  ~0ULL,
                  {longest, longest, longest, longest}};
  EXPECT_LE(EncodeAnswer(big).size(), EncodeQuery().size());
  ASSERT_TRUE(DecodeAnswer(EncodeAnswer(big)));
  EXPECT_EQ(DecodeAnswer(EncodeAnswer(big))->freeSeats.size(), 3u);
}

TEST(Discovery, TextsAreCleaned) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Ada", "Ada"},
      {"A\x01"
       "d\x7F"
       "a\n",
       "Ada"},                     // C0 controls and DEL
      {"\x1B[31mred", "[31mred"},  // an escape sequence loses its escape
      {"x\xC2\x85y", "xy"},        // a C1 control (NEL)
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x9A\x80", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x9A\x80"},
      {"ab\xC3", "ab?"},             // cut short
      {"\xC0\xAF", "??"},            // overlong
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\x80x\xBF", "?x?"},          // stray continuation bytes
      {std::string("a\0b", 3), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanText(c.in), c.out) << c.in;

  // And an answer carrying such names is shown clean.
  SessionInfo dirty = Game(1, "R\x07ings\xFF");
  dirty.hostName = "\x1B]0;Ada";
  const auto got = DecodeAnswer(EncodeAnswer(dirty));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->sessionName, "Rings?");
  EXPECT_EQ(got->hostName, "]0;Ada");
}

TEST(Discovery, OneComputerFillsAFewRowsAndTheListHasABound) {
  // One program answers each query with 300 games on as many ports, and
  // 40 more computers answer with one game each in between.
  std::vector<std::string> addresses{"127.0.0.1"};
  for (const std::string& a : Loopbacks(10, 40)) addresses.push_back(a);
  Answerer flood(
      [](Answerer& self, const udp::endpoint& to) {
        const auto floodGame = [&](std::uint16_t i) {
          SessionInfo g = Game(1000 + i, "F\x01lood");
          g.port = static_cast<std::uint16_t>(5000 + i);
          self.Send(0, to, g);
        };
        for (std::uint16_t i = 0; i < 10; ++i) floodGame(i);
        for (std::size_t k = 1; k <= 40; ++k) self.Send(k, to, Game(k, "Other"));
        for (std::uint16_t i = 10; i < 300; ++i) floodGame(i);
      },
      addresses);
  Search s;
  s.finder.Search(Typed({flood.At()}));
  ASSERT_TRUE(
      s.Await([](const FoundSessions& f) { return f.sessions.size() == kMaxSessionsFound; }));
  ASSERT_TRUE(s.AwaitRoundEnd());
  EXPECT_EQ(s.now.sessions.size(), kMaxSessionsFound);
  std::size_t fromFlood = 0;
  for (const SessionInfo& g : s.now.sessions) {
    if (g.address == "127.0.0.1") {
      ++fromFlood;
      EXPECT_EQ(g.sessionName, "Flood");
    }
  }
  EXPECT_EQ(fromFlood, kMaxSessionsPerAddress);
}

TEST(Discovery, OneGameIsOneRowWhateverAddressesItAnswersFrom) {
  // One game answers at two typed addresses (a name's IPv4 and IPv6, say)
  // and, as if to a broadcast, from a third; another computer claims the
  // same game from a fourth.
  Answerer game(
      [](Answerer& self, const udp::endpoint& to) {
        self.Send(0, to, Game(77));
        self.Send(1, to, Game(77));
      },
      Loopbacks(1, 2));
  Answerer elsewhere([](Answerer& self, const udp::endpoint& to) { self.Send(1, to, Game(77)); },
                     Loopbacks(3, 2));
  Search s;
  s.finder.Search(Typed({game.At(0), elsewhere.At(0)}));
  ASSERT_TRUE(s.Await(
      [](const FoundSessions& f) { return f.roundDone && f.typed[0].state == State::Answered; }));
  ASSERT_EQ(s.now.sessions.size(), 1u);
  EXPECT_EQ(s.now.sessions[0].address, "127.0.0.1");
  EXPECT_EQ(s.now.typed[1].state, State::NoAnswer);  // the claim came from 127.0.0.4

  // Without a typed address, answers with one number from two computers
  // are two rows: nobody can hide another's game by copying its number.
  Answerer first([](Answerer& self, const udp::endpoint& to) { self.Send(1, to, Game(9, "A")); },
                 Loopbacks(5, 2));
  Answerer second([](Answerer& self, const udp::endpoint& to) { self.Send(1, to, Game(9, "B")); },
                  Loopbacks(7, 2));
  Search t;
  t.finder.Search(Typed({first.At(0), second.At(0)}));
  ASSERT_TRUE(t.Await([](const FoundSessions& f) { return f.sessions.size() == 2; }));
}

// Answers forged from other addresses, as a broadcast would bring them: each
// row shows where it answered from, and rows whose game and host names are
// the same (or only look alike) from different addresses are all marked.
TEST(Discovery, ClonesFromOtherAddressesAreMarked) {
  Answerer real([](Answerer& self, const udp::endpoint& to) { self.Send(1, to, Game(77)); },
                Loopbacks(1, 2));
  Answerer forger(
      [](Answerer& self, const udp::endpoint& to) {
        self.Send(1, to, Game(77));                // its number and names
        self.Send(2, to, Game(78, "Rin\u0261s"));  // a Latin script g
        SessionInfo capitals = Game(79, "RINGS");
        capitals.hostName = "ADA";
        self.Send(3, to, capitals);
      },
      Loopbacks(5, 4));
  Answerer other(
      [](Answerer& self, const udp::endpoint& to) { self.Send(1, to, Game(90, "Moons")); },
      Loopbacks(11, 2));
  Search s;
  s.finder.Search(Typed({real.At(), forger.At(), other.At()}));
  ASSERT_TRUE(s.Await([](const FoundSessions& f) { return f.sessions.size() == 5; }));
  std::set<std::string> addresses;
  for (const SessionInfo& g : s.now.sessions) {
    addresses.insert(g.address);
    EXPECT_EQ(g.lookAlike, g.sessionName != "Moons") << g.sessionName << " at " << g.address;
  }
  EXPECT_EQ(addresses, (std::set<std::string>{"127.0.0.2", "127.0.0.6", "127.0.0.7", "127.0.0.8",
                                              "127.0.0.12"}));
}

// A join from the list names the game its row showed: the host welcomes it
// only into that game; another game answering there now is refused.
TEST(Discovery, AJoinReachesOnlyTheGameItsRowShowed) {
  HostOptions o;
  o.sessionName = "Rings";
  o.playerName = "Ada";
  o.playerCount = 3;
  o.port = 0;
  o.bindAddress = "127.0.0.1";
  auto host = Session::Host(o);
  Search s;
  s.finder.Search(Typed({{"127.0.0.1", host->Port()}}));
  ASSERT_TRUE(s.Await([](const FoundSessions& f) { return f.sessions.size() == 1; }));
  const std::uint64_t id = s.now.sessions[0].gameId;
  ASSERT_NE(id, 0u);
  for (const std::uint64_t asked : {id + 1, id}) {
    JoinOptions j;
    j.host = "127.0.0.1";
    j.port = host->Port();
    j.playerName = "Bo";
    j.gameId = asked;
    auto bo = Session::Join(j);
    std::optional<SessionEvent> outcome;
    for (int i = 0; i < 200 && !outcome; ++i) {
      bo->WaitForEvent(100ms);
      for (SessionEvent& e : bo->Poll()) {
        if (e.kind == SessionEvent::Kind::Joined || e.kind == SessionEvent::Kind::Refused) {
          outcome = std::move(e);
        }
      }
    }
    ASSERT_TRUE(outcome);
    if (asked == id) {
      EXPECT_EQ(outcome->kind, SessionEvent::Kind::Joined);
    } else {
      EXPECT_EQ(outcome->kind, SessionEvent::Kind::Refused);
      EXPECT_EQ(outcome->refusal, Refusal::OtherGame);
    }
  }
}

TEST(Discovery, AGameThatStopsAnsweringGoesAndATypedAddressThatDoesNotAnswerSaysSo) {
  Answerer game([](Answerer& self, const udp::endpoint& to) { self.Send(0, to, Game(5)); });
  Answerer silent([](Answerer&, const udp::endpoint&) {});
  silent.answering = false;
  Search s;
  const FindOptions o = Typed({game.At(), silent.At()}, 300ms);
  s.finder.Search(o);
  ASSERT_TRUE(s.Await([](const FoundSessions& f) {
    return f.roundDone && f.typed[0].state == State::Answered &&
           f.typed[1].state == State::NoAnswer;
  }));
  ASSERT_EQ(s.now.sessions.size(), 1u);
  ASSERT_GE(silent.queries, 1);

  // A round later the game is gone; the rows stay as they are until then.
  game.answering = false;
  s.finder.Search(o);
  ASSERT_TRUE(s.Await([](const FoundSessions& f) { return f.sessions.empty(); }));
  EXPECT_EQ(s.now.typed[0].state, State::NoAnswer);
}

TEST(Discovery, TypedAddresses) {
  struct Case {
    std::string text;
    std::optional<Address> want;
  };
  const Case cases[] = {
      {"10.0.0.5", Address{"10.0.0.5", kDefaultPort}},
      {" host.example:5000 ", Address{"host.example", 5000}},
      {"::1", Address{"::1", kDefaultPort}},
      {"[::1]:6000", Address{"::1", 6000}},
      {"[fe80::1]", Address{"fe80::1", kDefaultPort}},
      {"", std::nullopt},
      {"host:", std::nullopt},
      {"host:70000", std::nullopt},
      {"host:0", std::nullopt},
      {"host:12a", std::nullopt},
      {"[::1", std::nullopt},
      {"[::1]x", std::nullopt},
      {"a b", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseAddress(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace kelvaro::net

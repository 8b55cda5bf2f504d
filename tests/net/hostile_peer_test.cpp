// Hand-made peers that try to hurt a host: one bad peer may end only its own
// connection, and nothing it sends makes the host hold more than a bound.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "net/admission.h"
#include "net/handshake.h"
#include "net/session_impl.h"
#include "net/session_peers.h"

namespace {
std::atomic<bool> gAcceptFails{false};
std::atomic<long> gAccepts{0};
}  // namespace

// Every accept of this test program comes through here, so that a test can
// make the host run out of file handles without taking them all.
extern "C" int accept(int fd, sockaddr* address, socklen_t* length) {
  using Accept = int (*)(int, sockaddr*, socklen_t*);
  static const auto real = reinterpret_cast<Accept>(dlsym(RTLD_NEXT, "accept"));
  ++gAccepts;
  if (gAcceptFails) {
    errno = EMFILE;
    return -1;
  }
  return real(fd, address, length);
}

namespace kelvaro::net {
namespace {

using namespace test;

// Bo plays on: a line from him goes through to everyone.
void ExpectPlaysOn(Peer& host, Peer& bo, const std::string& line) {
  bo.Say(line);
  ASSERT_NE(host.AwaitCommand(line), nullptr) << line;
  ASSERT_NE(bo.AwaitCommand(line), nullptr) << line;
  for (const auto& e : bo.seen) {
    EXPECT_NE(e.kind, Kind::HostLeft) << line;
    EXPECT_NE(e.kind, Kind::LinkLost) << line;
  }
}

TEST(HostilePeer, ACommandLongerThanAnyIsRefusedAndNeverPassedOn) {
  struct Case {
    std::size_t length;
    bool ordered;
  };
  const Case cases[] = {
      {kMaxCommandText, true},
      {kMaxCommandText + 1, false},
      // The longest a frame held: passed on, it was too long for the joiners.
      {65529, false},
  };
  for (const Case& c : cases) {
    Peer host = HostPeer(Hosting(3));
    Peer bo = JoinPeer(host, "Bo");
    ASSERT_NE(bo.Await(Kind::Joined), nullptr);
    RawPeer raw(host.s->Port());
    ASSERT_TRUE(raw.Seat("Raw"));
    const std::string text = "CHT " + std::string(c.length - 4, 'x');
    raw.Command(text);
    if (c.ordered) {
      ASSERT_NE(host.AwaitCommand(text), nullptr) << c.length;
      ASSERT_NE(bo.AwaitCommand(text), nullptr) << c.length;
    } else {
      const SessionEvent* left = host.Await(Kind::PeerLeft);
      ASSERT_NE(left, nullptr) << c.length;
      EXPECT_EQ(left->text, "Raw");
      EXPECT_TRUE(raw.ClosedByHost()) << c.length;
    }
    ExpectPlaysOn(host, bo, "CHT after " + std::to_string(c.length));
    for (const Peer* p : {&host, &bo}) {
      int seen = 0;
      for (const auto& e : p->seen) seen += e.kind == Kind::Command && e.text == text;
      EXPECT_EQ(seen, c.ordered ? 1 : 0) << c.length;
    }
  }
  // A session does not send what its peers would refuse.
  Peer host = HostPeer(Hosting(2));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  host.Say("CHT " + std::string(kMaxCommandText, 'h'));
  bo.Say("CHT " + std::string(kMaxCommandText, 'b'));
  ExpectPlaysOn(host, bo, "CHT short");
  EXPECT_EQ(host.Commands(), std::vector<std::string>{"1:2:CHT short"});
}

// A hello as a joiner says it.
std::vector<std::uint8_t> Hello() {
  ByteWriter w;
  w.Str(kNetVersion);
  w.Str(std::string(kJoinerNonceBytes, 'n'));
  return EncodeFrame(FrameType::Hello, w.bytes);
}

TEST(HostilePeer, BeforeItsWelcomeAStrangerHasLittleTimeAndRoom) {
  const std::vector<std::uint8_t> ping = EncodeFrame(FrameType::Ping, {});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;  // sent first
    bool pings;                       // then pings, again and again
  };
  const Case cases[] = {
      {"says nothing", {}, false},
      {"only pings", {}, true},
      {"says hello, then only pings", Hello(), true},
      // It would have us wait for (and hold) a frame no handshake needs.
      {"announces a long frame", {0x60, 0xea, 0x00, 0x00, 1, 2, 3}, false},
  };
  HostOptions o = Hosting(2);
  o.handshakeLimit = 300ms;
  Peer host = HostPeer(o);
  for (const Case& c : cases) {
    RawPeer raw(host.s->Port());
    raw.Write(c.bytes);
    raw.Timeout(50ms);
    // Far beyond the handshake's limit, well within the silence limit.
    const auto until = std::chrono::steady_clock::now() + 5s;
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < until) {
      if (c.pings) raw.Write(ping);
      closed = !raw.Read() && !raw.waited;
    }
    EXPECT_TRUE(closed) << c.what;
  }
  // The host is still there for an honest joiner.
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
}

// Whether the host closes this connection soon (true) or keeps it (false).
bool ClosedSoon(RawPeer& raw) {
  raw.Timeout(1s);
  const bool closed = !raw.Read() && !raw.waited;
  return closed;
}

TEST(HostilePeer, OnlyAFewStrangersAtOnce) {
  Peer host = HostPeer(Hosting(4));
  std::vector<std::unique_ptr<RawPeer>> strangers;
  // One address fills its share; the next from it is closed at once.
  for (int i = 0; i < kMaxStrangersPerAddress; ++i) {
    strangers.push_back(std::make_unique<RawPeer>(host.s->Port(), "127.0.0.2"));
  }
  RawPeer extra(host.s->Port(), "127.0.0.2");
  EXPECT_TRUE(ClosedSoon(extra));
  for (auto& s : strangers) EXPECT_FALSE(ClosedSoon(*s));
  // Another address still gets in...
  RawPeer other(host.s->Port(), "127.0.0.3");
  ASSERT_TRUE(other.Seat("Other"));
  // ...until strangers from many fill the host's share.
  for (int i = kMaxStrangersPerAddress; i < kMaxStrangers; ++i) {
    const std::string from = "127.0.1." + std::to_string(i);
    strangers.push_back(std::make_unique<RawPeer>(host.s->Port(), from.c_str()));
  }
  RawPeer late(host.s->Port(), "127.0.0.4");
  EXPECT_TRUE(ClosedSoon(late));
  // When strangers go, there is room again.
  strangers.pop_back();
  strangers.pop_back();
  const auto until = std::chrono::steady_clock::now() + 10s;
  bool seated = false;
  while (!seated && std::chrono::steady_clock::now() < until) {
    RawPeer again(host.s->Port(), "127.0.0.4");
    seated = again.Seat("Again");
  }
  EXPECT_TRUE(seated);
}

TEST(HostilePeer, APeerThatDoesNotReadIsDroppedAsGone) {
  Peer host = HostPeer(Hosting(3));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  RawPeer raw(host.s->Port(), nullptr, 4096);
  ASSERT_TRUE(raw.Seat("Deaf"));
  const std::string line = "CHT " + std::string(kMaxCommandText - 4, 'z');
  std::optional<SessionEvent> left;
  // Bo reads as he should; the deaf one falls further behind with every
  // batch. A bound keeps a broken build from growing without end (200 000
  // lines are some 45 MB queued).
  for (std::uint32_t batch = 1; batch <= 2000 && !left; ++batch) {
    for (int i = 0; i < 100; ++i) host.Say(line);
    raw.Frame(FrameType::Ping, {});  // it sends, but it never reads
    ASSERT_NE(bo.Await([&](const SessionEvent& e) { return e.seq == batch * 100; }), nullptr);
    bo.seen.clear();
    host.seen.clear();
    for (auto& e : host.s->Poll()) {
      if (e.kind == Kind::PeerLeft) left = std::move(e);
    }
  }
  ASSERT_TRUE(left);
  EXPECT_EQ(left->text, "Deaf");
  ExpectPlaysOn(host, bo, "CHT after the deaf one");
}

// `count` commands in one write.
std::vector<std::uint8_t> Commands(RawPeer& raw, const std::string& text, int count) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < count; ++i) {
    ByteWriter w;
    w.Str(text);
    const auto f = raw.Encode(FrameType::Command, w.bytes);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  return bytes;
}

TEST(HostilePeer, AFloodingPeerIsDropped) {
  Peer host = HostPeer(Hosting(4));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  // A second's worth at once is no flood.
  RawPeer quick(host.s->Port());
  ASSERT_TRUE(quick.Seat("Quick"));
  quick.Write(Commands(quick, "CHT quick", kCommandsPerSecond));
  ExpectPlaysOn(host, bo, "CHT after the quick one");
  RawPeer raw(host.s->Port());
  ASSERT_TRUE(raw.Seat("Flood"));
  raw.Write(Commands(raw, "CHT flood", 20 * kCommandsPerSecond));
  const SessionEvent* left = host.Await(Kind::PeerLeft);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->text, "Flood");
  EXPECT_TRUE(raw.ClosedByHost());
  ExpectPlaysOn(host, bo, "CHT after the flood");
  int ordered = 0;
  for (const auto& c : host.seen) ordered += c.kind == Kind::Command && c.text == "CHT flood";
  // The burst, and what the bucket refills while the host reads the flood
  // (well under a second): far from the 20 seconds' worth sent.
  EXPECT_LE(ordered, 3 * kCommandsPerSecond);
  int quickOnes = 0;
  for (const auto& c : host.seen) quickOnes += c.kind == Kind::Command && c.text == "CHT quick";
  EXPECT_EQ(quickOnes, kCommandsPerSecond);
  for (const auto& e : host.seen) EXPECT_FALSE(e.kind == Kind::PeerLeft && e.text == "Quick");
}

// A host is outside input too: one that sends far more than the joiner
// applies is gone, rather than held without end.
TEST(HostilePeer, AHostThatSendsWithoutEndIsGone) {
  asio::io_context io;
  asio::ip::tcp::acceptor fake(io, {asio::ip::make_address("127.0.0.1"), 0});
  JoinOptions o;
  o.host = "127.0.0.1";
  o.port = fake.local_endpoint().port();
  o.playerName = "Bo";
  Peer bo{Session::Join(o), {}};
  RawPeer host;
  fake.accept(host.socket);
  host.Timeout(20s);
  ASSERT_TRUE(HostHandshake(host, ""));
  ByteWriter welcome;
  welcome.U8(2);
  welcome.U32(0);
  WriteRoster(welcome, Roster{"Fake", 2, 1500, {{1, "Host", 1}, {2, "Bo", 2}}});
  welcome.Raw(SeatKey{});
  welcome.U8(0);
  host.Frame(FrameType::Welcome, welcome.bytes);
  // Bo's main thread takes nothing meanwhile.
  const std::uint32_t sent = 300000;
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t seq = 1; seq <= sent; ++seq) {
    ByteWriter w;
    w.U32(seq);
    w.U8(1);
    w.Str("NXT ");
    const auto f = host.Encode(FrameType::Ordered, w.bytes);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  host.Write(bytes);
  // Broken off as a lost link (the joiner would try again).
  ASSERT_NE(bo.Await(Kind::LinkLost), nullptr);
  EXPECT_LT(bo.Commands().size(), sent);
}

TEST(HostilePeer, OutOfFileHandlesTheHostWaitsBeforeAcceptingAgain) {
  Peer host = HostPeer(Hosting(3));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  gAcceptFails = true;
  gAccepts = 0;
  // The system takes the connection; the host cannot take it from there.
  RawPeer waiting(host.s->Port());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; std::chrono::steady_clock::now() - start < 1s; ++i) {
    // The seated keep playing meanwhile.
    ExpectPlaysOn(host, bo, "CHT meanwhile " + std::to_string(i));
    std::this_thread::sleep_for(100ms);
  }
  const long tries = gAccepts;
  gAcceptFails = false;
  // A host that tried again at once tried thousands of times.
  EXPECT_LT(tries, 50);
  // With handles again, the waiting connection gets in.
  EXPECT_TRUE(waiting.Seat("Waiting"));
}

}  // namespace
}  // namespace kelvaro::net

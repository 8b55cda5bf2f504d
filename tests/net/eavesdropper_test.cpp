// Someone on the path between a joiner and the host (a relay in this test,
// on loopback): what it reads, what a changed byte does, and what posing as
// the host gives away.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "net/admission.h"
#include "net/handshake.h"
#include "net/session_impl.h"
#include "net/session_peers.h"

namespace kelvaro::net {
namespace {

using namespace test;
using asio::ip::tcp;

// Relays one connection to the host frame by frame, keeps every byte, and
// changes one byte of one frame when told to.
struct Tap {
  struct Change {
    bool toHost;         // in the joiner's frames (else the host's)
    int frame;           // the frame's number in that direction, from 0
    std::size_t offset;  // within the frame's body (after its length)
  };

  Tap(std::uint16_t hostPort, std::optional<Change> change = {})
      : change_(change), host_(hostPort) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Tap() {
    for (tcp::socket* s : {&joiner_, &hostSide_}) ::shutdown(s->native_handle(), SHUT_RDWR);
    acceptor_.close();
    if (thread_.joinable()) thread_.join();
  }
  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  std::string Captured() {
    std::lock_guard lock(m_);
    return captured_;
  }

 private:
  void Run() {
    asio::error_code ec;
    acceptor_.accept(joiner_, ec);
    if (ec) return;
    hostSide_.connect({asio::ip::make_address("127.0.0.1"), host_}, ec);
    if (ec) return;
    std::thread back([this] { Relay(hostSide_, joiner_, false); });
    Relay(joiner_, hostSide_, true);
    back.join();
  }
  void Relay(tcp::socket& from, tcp::socket& to, bool toHost) {
    for (int frame = 0;; ++frame) {
      std::array<std::uint8_t, 4> head{};
      asio::error_code ec;
      asio::read(from, asio::buffer(head), ec);
      const std::uint32_t n = head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24;
      std::vector<std::uint8_t> body(ec ? 0 : std::min<std::uint32_t>(n, 1 << 20));
      if (!ec) asio::read(from, asio::buffer(body), ec);
      if (ec) break;
      if (change_ && change_->toHost == toHost && change_->frame == frame) {
        body[std::min(change_->offset, body.size() - 1)] ^= 0x40;
      }
      {
        std::lock_guard lock(m_);
        captured_.append(head.begin(), head.end());
        captured_.append(body.begin(), body.end());
      }
      asio::write(to, asio::buffer(head), ec);
      if (!ec) asio::write(to, asio::buffer(body), ec);
      if (ec) break;
    }
    ::shutdown(from.native_handle(), SHUT_RDWR);
    ::shutdown(to.native_handle(), SHUT_RDWR);
  }

  std::optional<Change> change_;
  std::uint16_t host_;
  asio::io_context io_;
  tcp::acceptor acceptor_{io_, {asio::ip::make_address("127.0.0.1"), 0}};
  tcp::socket joiner_{io_};
  tcp::socket hostSide_{io_};
  std::thread thread_;
  std::mutex m_;
  std::string captured_;
};

Peer JoinAt(std::uint16_t port, std::string name, std::string password) {
  JoinOptions o;
  o.host = "127.0.0.1";
  o.port = port;
  o.playerName = std::move(name);
  o.password = std::move(password);
  return Peer{Session::Join(std::move(o)), {}};
}

TEST(Eavesdropper, ACaptureShowsNeitherPasswordNorNamesNorChat) {
  for (const std::string password : {"", "nebula-quartz"}) {
    HostOptions o = Hosting(3, password);
    o.sessionName = "Ringworld";
    o.playerName = "Adalinde";
    Peer host = HostPeer(o);
    Tap tap(host.s->Port());
    Peer bo = JoinAt(tap.Port(), "Bobbington", password);
    ASSERT_NE(bo.Await(Kind::Joined), nullptr) << password;
    host.Say("CHT Adalinde: meet behind the red planet");
    bo.Say("CHT Bobbington: bring the green card");
    ASSERT_NE(host.AwaitCommand("CHT Bobbington: bring the green card"), nullptr);
    ASSERT_NE(bo.AwaitCommand("CHT Bobbington: bring the green card"), nullptr);
    ASSERT_NE(bo.AwaitCommand("CHT Adalinde: meet behind the red planet"), nullptr);
    const std::string seen = tap.Captured();
    ASSERT_GT(seen.size(), 200u);
    for (const char* secret :
         {"nebula", "quartz", "Adalinde", "Bobbington", "Ringworld", "red planet", "green card"}) {
      EXPECT_EQ(seen.find(secret), std::string::npos)
          << secret << " (password: " << password << ")";
    }
  }
}

// What the joiner ends with after one changed byte: an error it can show,
// or (never) a game that differs from the host's.
TEST(Eavesdropper, AChangedByteIsAClearErrorNeverADifferentGame) {
  struct Case {
    const char* what;
    Tap::Change change;
  };
  // Frames, joiner to host: hello, auth, join, then commands; host to
  // joiner: key share, proof, welcome, then the order.
  const Case cases[] = {
      {"the hello's version", {true, 0, 5}},
      {"the hello's nonce", {true, 0, 20}},
      {"the joiner's share", {true, 1, 3}},
      {"the joiner's proof", {true, 1, 60}},
      {"the joiner's name", {true, 2, 4}},
      {"a command", {true, 3, 5}},
      {"the host's nonce", {false, 0, 4}},
      {"the salt", {false, 0, 40}},
      {"the host's share", {false, 0, 60}},
      {"the host's proof", {false, 1, 10}},
      // Where the welcome holds the start money.
      {"the welcome's start money", {false, 2, 16}},
      {"the welcome's tag", {false, 2, 1000}},
      {"an ordered command", {false, 3, 8}},
  };
  const std::string password = "comet";
  for (const Case& c : cases) {
    Peer host = HostPeer(Hosting(2, password));
    Tap tap(host.s->Port(), c.change);
    Peer bo = JoinAt(tap.Port(), "Bo", password);
    const SessionEvent* first = bo.Await([](const SessionEvent& e) {
      return e.kind == Kind::Joined || e.kind == Kind::Refused || e.kind == Kind::HostLeft ||
             e.kind == Kind::LinkLost;
    });
    ASSERT_NE(first, nullptr) << c.what;
    bool error = first->kind != Kind::Joined;
    if (error) {
      EXPECT_TRUE(first->kind == Kind::Refused &&
                  (first->refusal == Refusal::Version || first->refusal == Refusal::Password ||
                   first->refusal == Refusal::Damaged))
          << c.what << ": " << first->text;
    } else {
      // Joined: what it took must be the host's, and the order the same.
      host.Say("CHT from the host");
      bo.Say("CHT from bo");
      const auto ended = [](const SessionEvent& e) {
        return e.kind == Kind::HostLeft || e.kind == Kind::LinkLost || e.kind == Kind::PeerLeft ||
               e.kind == Kind::SeatLost;
      };
      const auto settled = [&](Peer& p) {
        return p.Await([&](const SessionEvent& e) {
          return ended(e) || (e.kind == Kind::Command && e.seq == 2);
        });
      };
      // The host orders the joiner's request as it polls.
      const SessionEvent* h = settled(host);
      const SessionEvent* b = settled(bo);
      ASSERT_TRUE(b && h) << c.what;
      error = ended(*b) || ended(*h);
      if (!error) {
        EXPECT_EQ(bo.s->roster(), host.s->roster()) << c.what;
        EXPECT_EQ(bo.Commands(), host.Commands()) << c.what;
      }
    }
    EXPECT_TRUE(error) << c.what << ": a changed byte went unnoticed";
  }
}

// Posing as the host, someone who does not know the password gets one
// guess checked per connection, and the joiner refuses it.
TEST(Eavesdropper, PosingAsTheHostTestsOneGuessAndIsRefused) {
  for (const std::string guess : {"comet", "Comet"}) {
    asio::io_context io;
    tcp::acceptor fake(io, {asio::ip::make_address("127.0.0.1"), 0});
    Peer bo = JoinAt(fake.local_endpoint().port(), "Bo", "comet");
    RawPeer host;
    fake.accept(host.socket);
    host.Timeout(20s);
    auto hello = host.Read();
    ASSERT_TRUE(hello && hello->first == FrameType::Hello);
    ByteReader in(hello->second);
    Transcript t;
    t.version = in.Str(64);
    const std::string nonce = in.Str(kJoinerNonceBytes);
    ASSERT_EQ(nonce.size(), kJoinerNonceBytes);
    std::copy(nonce.begin(), nonce.end(), t.joinerNonce.begin());
    t.mode = KeyMode::Password;
    RandomBytes(t.hostNonce);
    RandomBytes(t.salt);
    Key guessed{};
    ASSERT_TRUE(DeriveKey(guess, t.salt, guessed));
    const auto exchange = KeyExchange::Password(guessed, t.joinerNonce, t.hostNonce);
    t.hostShare = exchange.share();
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(t.mode));
    w.Raw(t.hostNonce);
    w.Raw(t.salt);
    w.Raw(t.hostShare);
    host.Frame(FrameType::KeyShare, w.bytes);
    auto auth = host.Read();
    ASSERT_TRUE(auth && auth->first == FrameType::Auth);
    ByteReader a(auth->second);
    t.joinerShare = a.Fixed<kShareBytes>();
    const Mac proof = a.Fixed<kMacBytes>();
    const auto keys = exchange.Agree(true, t);
    ASSERT_TRUE(keys);
    // The joiner's proof tells whether this one guess was right, nothing else.
    EXPECT_EQ(ProofMatches(keys->joinerProof, proof), guess == "comet");
    // A host that does not know the password cannot prove it.
    ByteWriter p;
    p.Raw(keys->hostProof);
    p.U64(7);  // the game's number
    host.Frame(FrameType::Proof, p.bytes);
    host.sendKey = keys->hostToJoiner;
    host.readKey = keys->joinerToHost;
    if (guess == "comet") {
      // It knows the password: it is the host as far as anyone can tell.
      const auto join = host.Read();
      ASSERT_TRUE(join && join->first == FrameType::Join);
      ByteWriter welcome;
      welcome.U8(2);
      welcome.U32(0);
      WriteRoster(welcome, Roster{"Fake", 2, 1500, {{1, "Host", 1}, {2, "Bo", 2}}});
      welcome.Raw(SeatKey{});
      welcome.U8(0);
      host.Frame(FrameType::Welcome, welcome.bytes);
      ASSERT_NE(bo.Await(Kind::Joined), nullptr);
    } else {
      const SessionEvent* e = bo.Await(Kind::Refused);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->refusal, Refusal::Damaged);
      EXPECT_EQ(e->text, "The connection failed: a message did not arrive intact.");
      for (const auto& e : bo.seen) EXPECT_NE(e.kind, Kind::Joined);
      // And it cannot read the joiner's name.
      EXPECT_FALSE(host.Read());
    }
  }
}

TEST(Eavesdropper, WrongPasswordsFromOneAddressAreAnsweredEverMoreSlowly) {
  Peer host = HostPeer(Hosting(2, "comet"));
  // How long the host took to answer the hello, and its answer to the proof.
  const auto attempt = [&](const char* from, const std::string& password) {
    RawPeer raw(host.s->Port(), from);
    const auto start = std::chrono::steady_clock::now();
    raw.Hello();
    const auto share = raw.Read();
    const auto waited = std::chrono::steady_clock::now() - start;
    RawPeer::Frame_ answer;
    EXPECT_TRUE(share && share->first == FrameType::KeyShare);
    if (share) answer = raw.AnswerTo(*share, "Eve", password);
    return std::make_pair(waited, answer);
  };
  for (int wrong = 0; wrong < 3; ++wrong) {
    const auto [waited, answer] = attempt("127.0.0.7", "meteor");
    ASSERT_TRUE(answer && answer->first == FrameType::Refuse) << wrong;
    const auto penalty = wrong == 0 ? 0ms : Admission::kFirstPenalty * (1 << (wrong - 1));
    EXPECT_GE(waited, penalty) << wrong;
  }
  // Even the right password waits now (else the wait would give the wrong
  // ones away); another address does not.
  const auto [late, right] = attempt("127.0.0.7", "comet");
  EXPECT_GE(late, Admission::kFirstPenalty * 4);
  EXPECT_TRUE(right && right->first == FrameType::Proof);
  const auto [quick, other] = attempt("127.0.0.8", "meteor");
  EXPECT_LT(quick, Admission::kFirstPenalty);
  EXPECT_TRUE(other && other->first == FrameType::Refuse);
}

}  // namespace
}  // namespace kelvaro::net

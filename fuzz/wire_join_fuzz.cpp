// The joiner's side of the wire: a real joining session connects to a host
// made here, whose answers come from the fuzz input, either from its first
// answer on, or after an honest handshake (then mostly as sealed frames: a
// welcome, the order, anything). Argon2id is swapped for a fast hash in this
// build. The joiner must neither crash nor take anything over its bounds,
// and it ends with an event: joined and then the host gone, or refused.
#include <arpa/inet.h>

#include <chrono>

#include "net/session.h"
#include "net/session_impl.h"
#include "wire_fuzz_peer.h"

namespace {

using namespace kelvaro::net;
using namespace kelvaro::net::fuzz;

// A listening socket on a loopback port the system picks.
struct Listener {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  std::uint16_t port = 0;
  Listener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    Require(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0);
    port = ntohs(a.sin_port);
    timeval tv{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~Listener() { close(fd); }
};

// The host's side of the handshake, after the joiner's hello; false when
// the joiner did not answer as it should.
bool Handshake(Wire& w, const Frame& hello, bool password) {
  Transcript t;
  ByteReader h(hello.second);
  t.version = h.Str(64);
  const std::string nonce = h.Str(kJoinerNonceBytes);
  Require(h.AtEnd() && nonce.size() == kJoinerNonceBytes && t.version == kNetVersion);
  std::copy(nonce.begin(), nonce.end(), t.joinerNonce.begin());
  t.mode = password ? KeyMode::Password : KeyMode::Open;
  RandomBytes(t.hostNonce);
  Key passwordKey{};
  if (password) {
    RandomBytes(t.salt);
    Require(DeriveKey("pw", t.salt, passwordKey));
  }
  auto exchange = password ? KeyExchange::Password(passwordKey, t.joinerNonce, t.hostNonce)
                           : KeyExchange::Open();
  t.hostShare = exchange.share();
  ByteWriter share;
  share.U8(static_cast<std::uint8_t>(t.mode));
  share.Raw(t.hostNonce);
  if (password) share.Raw(t.salt);
  share.Raw(t.hostShare);
  w.Send(FrameType::KeyShare, share.bytes);
  const auto auth = w.Read();
  if (!auth || auth->first != FrameType::Auth) return false;
  ByteReader a(auth->second);
  t.joinerShare = a.Fixed<kShareBytes>();
  const Mac proof = a.Fixed<kMacBytes>();
  Require(a.AtEnd());
  const auto keys = exchange.Agree(true, t);
  Require(keys.has_value());
  // The joiner knows the password, so its proof must hold.
  Require(ProofMatches(keys->joinerProof, proof));
  ByteWriter mine;
  mine.Raw(keys->hostProof);
  mine.U64(7);  // the game's number
  w.Send(FrameType::Proof, mine.bytes);
  w.sendKey = keys->hostToJoiner;
  w.readKey = keys->joinerToHost;
  const auto join = w.Read();
  return join && join->first == FrameType::Join;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{{data, size}};
  const std::uint8_t flags = in.U8();
  Listener listener;
  JoinOptions o;
  o.host = "127.0.0.1";
  o.port = listener.port;
  o.playerName = "Joiner";
  o.password = "pw";
  o.silenceLimit = std::chrono::milliseconds(500);
  o.connectTimeout = std::chrono::milliseconds(1000);
  auto joiner = Session::Join(o);
  {
    const int s = accept(listener.fd, nullptr, nullptr);
    if (s < 0) return 0;
    Wire w(s);
    const auto hello = w.Read();
    Require(hello && hello->first == FrameType::Hello);
    const bool raw = flags & 2;
    if (raw || !Handshake(w, *hello, flags & 1)) {
      w.Write(in.Rest());
    } else {
      std::uint32_t seq = 0;
      // Steps: [kind][length][bytes].
      while (!in.AtEnd()) {
        const std::uint8_t kind = in.U8();
        const auto bytes = in.Take(in.U8());
        switch (kind % 4) {
          case 0:  // a sealed frame of any type
            w.Send(static_cast<FrameType>(bytes.empty() ? 0 : bytes[0]),
                   bytes.empty() ? bytes : std::span(bytes).subspan(1));
            break;
          case 1:  // bytes as they come, sealed or not
            w.Write(bytes);
            break;
          case 2: {  // a welcome with names from the input
            ByteWriter welcome;
            welcome.U8(2);
            welcome.U32(seq);
            Roster r{"Fuzz", 2 + kind / 4 % 3, 1500, {}};
            const std::string names(bytes.begin(), bytes.end());
            r.players = {{1, names.substr(0, 20)},
                         {2, names.substr(std::min<std::size_t>(20, names.size()))}};
            WriteRoster(welcome, r);
            welcome.Raw(SeatKey{});
            welcome.U8(kind / 8 % 2);
            w.Send(FrameType::Welcome, welcome.bytes);
            break;
          }
          default: {  // the next command in the order
            ByteWriter ordered;
            ordered.U32(++seq);
            ordered.U8(1 + kind / 4 % 4);
            ordered.Str(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            w.Send(FrameType::Ordered, ordered.bytes);
          }
        }
      }
    }
    w.Finish();
    // The joiner has read everything once it ends: refused, or the host gone.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < until) {
      joiner->WaitForEvent(std::chrono::milliseconds(100));
      for (const SessionEvent& e : joiner->Poll()) {
        Require(e.kind != SessionEvent::Kind::Command || e.text.size() <= kMaxCommandText);
        Require(e.kind != SessionEvent::Kind::Joined || (e.slot >= 2 && e.slot <= 4));
        ended = ended || e.kind == SessionEvent::Kind::Refused ||
                e.kind == SessionEvent::Kind::HostLeft;
      }
    }
    Require(ended);
  }
  return 0;
}

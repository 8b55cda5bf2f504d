// What the session tests share: sessions with their events, and a peer that
// writes frames by hand. Every socket talks to 127.0.0.1 only (or another
// loopback address), on ports the system picks.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "net/handshake.h"
#include "net/session.h"
#include "net/wire.h"

namespace kelvaro::net::test {

using namespace std::chrono_literals;
using Kind = SessionEvent::Kind;

// A session and every event it gave so far. A host peer orders every
// request as it comes (as a game would that finds every command allowed) and
// keeps what it ordered as Command events, so host and joiners compare alike.
struct Peer {
  std::unique_ptr<Session> s;
  std::vector<SessionEvent> seen;
  std::uint32_t ordered = 0;

  // A command from this peer: the host orders it, a joiner asks for it.
  void Say(const std::string& text) {
    if (!s->IsHost()) return s->Send(text);
    s->Order(1, text);  // the session sends no text longer than any command
    if (text.size() > kMaxCommandText) return;
    Ordered(1, text);
  }
  void Ordered(int slot, const std::string& text) {
    SessionEvent c;
    c.kind = Kind::Command;
    c.slot = slot;
    c.text = text;
    c.seq = ++ordered;
    seen.push_back(std::move(c));
  }
  void Take() {
    for (auto& e : s->Poll()) {
      const bool request = e.kind == Kind::Request;
      seen.push_back(std::move(e));
      if (!request) continue;
      const SessionEvent& r = seen.back();
      s->Order(r.slot, r.text);
      Ordered(r.slot, r.text);
    }
  }

  // Polls until an event matching `want` arrives (a bound keeps a broken
  // build from hanging the suite; it is no timing check).
  const SessionEvent* Await(const std::function<bool(const SessionEvent&)>& want) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (std::size_t i = 0;;) {
      for (; i < seen.size(); ++i) {
        if (want(seen[i])) return &seen[i];
      }
      if (std::chrono::steady_clock::now() > deadline) return nullptr;
      s->WaitForEvent(100ms);
      Take();
    }
  }
  const SessionEvent* Await(Kind k) {
    return Await([k](const SessionEvent& e) { return e.kind == k; });
  }
  const SessionEvent* AwaitCommand(std::string_view text) {
    return Await(
        [text](const SessionEvent& e) { return e.kind == Kind::Command && e.text == text; });
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const auto& e : seen) {
      if (e.kind == Kind::Command)
        out.push_back(std::to_string(e.seq) + ":" + std::to_string(e.slot) + ":" + e.text);
    }
    return out;
  }
};

inline HostOptions Hosting(int players, std::string password = {}) {
  HostOptions o;
  o.sessionName = "Rings";
  o.playerName = "Ada";
  o.password = std::move(password);
  o.playerCount = players;
  o.port = 0;
  o.bindAddress = "127.0.0.1";
  return o;
}

inline Peer HostPeer(HostOptions o) {
  return Peer{Session::Host(std::move(o)), {}};
}

inline Peer JoinPeer(const Peer& host, std::string name, std::string password = {},
                     std::string version = std::string(kNetVersion)) {
  JoinOptions o;
  o.host = "127.0.0.1";
  o.port = host.s->Port();
  o.playerName = std::move(name);
  o.password = std::move(password);
  o.version = std::move(version);
  return Peer{Session::Join(std::move(o)), {}};
}

// A peer that writes frames by hand, to break the rules on purpose.
struct RawPeer {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
  std::optional<Key> sendKey;  // once the keys are agreed
  std::optional<Key> readKey;
  std::uint64_t sent = 0;  // sealed frames
  std::uint64_t received = 0;
  Transcript transcript;

  // Unconnected (a test accepts a connection into `socket`).
  RawPeer() = default;
  // `from`: the loopback address to connect from; `receiveBuffer`: a small
  // one makes a peer that does not read fall behind sooner.
  explicit RawPeer(std::uint16_t port, const char* from = nullptr, int receiveBuffer = 0) {
    socket.open(asio::ip::tcp::v4());
    if (receiveBuffer > 0) socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    if (from) socket.bind({asio::ip::make_address(from), 0});
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    Timeout(20s);
  }
  // A blocking read gives up after this rather than hang the suite.
  void Timeout(std::chrono::milliseconds t) {
    timeval tv{static_cast<time_t>(t.count() / 1000),
               static_cast<suseconds_t>(t.count() % 1000 * 1000)};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  void Write(const std::vector<std::uint8_t>& bytes) {
    asio::error_code ec;
    asio::write(socket, asio::buffer(bytes), ec);
  }
  // A frame as it should be: sealed once the keys are agreed.
  std::vector<std::uint8_t> Encode(FrameType t, const std::vector<std::uint8_t>& payload) {
    auto bytes = EncodeFrame(t, payload, sendKey ? &*sendKey : nullptr, sent);
    if (sendKey) ++sent;
    return bytes;
  }
  void Frame(FrameType t, const std::vector<std::uint8_t>& payload) { Write(Encode(t, payload)); }
  // The next frame's type and payload; nullopt when the host closed, or
  // nothing came in time (then `waited` is set).
  std::optional<std::pair<FrameType, std::vector<std::uint8_t>>> Read() {
    waited = false;
    std::array<std::uint8_t, 4> head{};
    if (!Take(head.data(), head.size())) return std::nullopt;
    const std::uint32_t n = head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24;
    std::vector<std::uint8_t> body(n);
    if (!Take(body.data(), n) || body.empty()) return std::nullopt;
    if (readKey) {
      if (body.size() <= kTagBytes || !OpenFrame(*readKey, received++, body)) return std::nullopt;
      body.erase(body.end() - kTagBytes, body.end());
    }
    return std::make_pair(static_cast<FrameType>(body[0]),
                          std::vector<std::uint8_t>(body.begin() + 1, body.end()));
  }
  void Hello(std::string_view version = kNetVersion) {
    RandomBytes(transcript.joinerNonce);
    transcript.version = version;
    ByteWriter w;
    w.Str(version);
    w.Str(std::string_view(reinterpret_cast<const char*>(transcript.joinerNonce.data()),
                           kJoinerNonceBytes));
    Frame(FrameType::Hello, w.bytes);
  }
  // After Hello: takes the host's share and answers it with our share, our
  // proof under `password` and our name (sealed). The host's next frame:
  // its proof (checked), a refusal, or nothing.
  using Frame_ = std::optional<std::pair<FrameType, std::vector<std::uint8_t>>>;
  Frame_ Answer(const std::string& name, const std::string& password = {}) {
    auto f = Read();
    if (!f || f->first != FrameType::KeyShare) return f;
    return AnswerTo(*f, name, password);
  }
  Frame_ AnswerTo(const std::pair<FrameType, std::vector<std::uint8_t>>& keyShare,
                  const std::string& name, const std::string& password) {
    ByteReader in(keyShare.second);
    Transcript& t = transcript;
    t.mode = static_cast<KeyMode>(in.U8());
    t.hostNonce = in.Fixed<kNonceBytes>();
    if (t.mode == KeyMode::Password) t.salt = in.Fixed<kSaltBytes>();
    t.hostShare = in.Fixed<kShareBytes>();
    if (!in.AtEnd()) return std::nullopt;
    Key passwordKey{};
    if (t.mode == KeyMode::Password && !DeriveKey(password, t.salt, passwordKey))
      return std::nullopt;
    auto exchange = t.mode == KeyMode::Password
                        ? KeyExchange::Password(passwordKey, t.joinerNonce, t.hostNonce)
                        : KeyExchange::Open();
    t.joinerShare = exchange.share();
    keys = exchange.Agree(false, t);
    if (!keys) return std::nullopt;
    ByteWriter w;
    w.Raw(t.joinerShare);
    w.Raw(keys->joinerProof);
    Frame(FrameType::Auth, w.bytes);
    sendKey = keys->joinerToHost;
    auto f = Read();
    if (f && f->first == FrameType::Proof) {
      // The host's proof, then its game's number.
      if (f->second.size() != kMacBytes + 8 ||
          !std::equal(keys->hostProof.begin(), keys->hostProof.end(), f->second.begin()))
        return std::nullopt;
      readKey = keys->hostToJoiner;
      ByteWriter n;
      n.Str(name);
      n.U8(0);  // no seat key
      Frame(FrameType::Join, n.bytes);
    }
    return f;
  }
  // The whole handshake, to the host's welcome.
  bool Seat(const std::string& name, const std::string& password = {}) {
    Hello();
    auto f = Answer(name, password);
    if (!f || f->first != FrameType::Proof) return false;
    f = Read();
    return f && f->first == FrameType::Welcome;
  }
  void Command(const std::string& text) {
    ByteWriter w;
    w.Str(text);
    Frame(FrameType::Command, w.bytes);
  }
  // Whether the host closed the connection (reads whatever it still sends);
  // false when it stays open past the read timeout.
  bool ClosedByHost() {
    for (int i = 0; i < 100000; ++i) {
      if (!Read()) return !waited;
    }
    return false;
  }
  bool waited = false;
  std::optional<ChannelKeys> keys;

 private:
  // Exactly n bytes. Asio's own blocking read would wait past the timeout.
  bool Take(std::uint8_t* to, std::size_t n) {
    while (n > 0) {
      const ssize_t got = ::recv(socket.native_handle(), to, n, 0);
      if (got > 0) {
        to += got;
        n -= static_cast<std::size_t>(got);
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      waited = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
      return false;
    }
    return true;
  }
};

// The host's side of the handshake on a connection a test accepted, with
// `password` (empty: none): true once the joiner's name came, sealed.
inline bool HostHandshake(RawPeer& raw, const std::string& password) {
  const auto hello = raw.Read();
  if (!hello || hello->first != FrameType::Hello) return false;
  ByteReader h(hello->second);
  Transcript t;
  t.version = h.Str(64);
  const std::string nonce = h.Str(kJoinerNonceBytes);
  if (!h.AtEnd() || nonce.size() != kJoinerNonceBytes) return false;
  std::copy(nonce.begin(), nonce.end(), t.joinerNonce.begin());
  t.mode = password.empty() ? KeyMode::Open : KeyMode::Password;
  RandomBytes(t.hostNonce);
  Key passwordKey{};
  if (!password.empty()) {
    RandomBytes(t.salt);
    if (!DeriveKey(password, t.salt, passwordKey)) return false;
  }
  auto exchange = password.empty() ? KeyExchange::Open()
                                   : KeyExchange::Password(passwordKey, t.joinerNonce, t.hostNonce);
  t.hostShare = exchange.share();
  ByteWriter share;
  share.U8(static_cast<std::uint8_t>(t.mode));
  share.Raw(t.hostNonce);
  if (!password.empty()) share.Raw(t.salt);
  share.Raw(t.hostShare);
  raw.Frame(FrameType::KeyShare, share.bytes);
  const auto auth = raw.Read();
  if (!auth || auth->first != FrameType::Auth) return false;
  ByteReader a(auth->second);
  t.joinerShare = a.Fixed<kShareBytes>();
  const Mac proof = a.Fixed<kMacBytes>();
  raw.keys = exchange.Agree(true, t);
  if (!raw.keys || !ProofMatches(raw.keys->joinerProof, proof)) return false;
  ByteWriter mine;
  mine.Raw(raw.keys->hostProof);
  mine.U64(7);  // the game's number
  raw.Frame(FrameType::Proof, mine.bytes);
  raw.sendKey = raw.keys->hostToJoiner;
  raw.readKey = raw.keys->joinerToHost;
  const auto join = raw.Read();
  return join && join->first == FrameType::Join;
}

}  // namespace kelvaro::net::test

// The host's side of the wire: a real host session on loopback takes a
// connection whose bytes come from the fuzz input, either from the first
// byte on, or after an honest handshake (then mostly as sealed frames, so
// that they reach the seated player's code). Argon2id is swapped for a fast
// hash in this build. The host must neither crash nor pass on anything over
// its bounds.
#include <chrono>

#include "net/session.h"
#include "wire_fuzz_peer.h"

namespace {

using namespace kelvaro::net;
using namespace kelvaro::net::fuzz;

// The joiner's side of the handshake; false when the host refused.
bool Handshake(Wire& w, const std::string& password) {
  Transcript t;
  t.version = std::string(kNetVersion);
  RandomBytes(t.joinerNonce);
  ByteWriter hello;
  hello.Str(t.version);
  hello.Str(
      std::string_view(reinterpret_cast<const char*>(t.joinerNonce.data()), kJoinerNonceBytes));
  w.Send(FrameType::Hello, hello.bytes);
  const auto share = w.Read();
  if (!share || share->first != FrameType::KeyShare) return false;
  ByteReader in(share->second);
  t.mode = static_cast<KeyMode>(in.U8());
  t.hostNonce = in.Fixed<kNonceBytes>();
  if (t.mode == KeyMode::Password) t.salt = in.Fixed<kSaltBytes>();
  t.hostShare = in.Fixed<kShareBytes>();
  Require(in.AtEnd());
  Key passwordKey{};
  if (t.mode == KeyMode::Password) Require(DeriveKey(password, t.salt, passwordKey));
  auto exchange = t.mode == KeyMode::Password
                      ? KeyExchange::Password(passwordKey, t.joinerNonce, t.hostNonce)
                      : KeyExchange::Open();
  t.joinerShare = exchange.share();
  const auto keys = exchange.Agree(false, t);
  Require(keys.has_value());
  ByteWriter auth;
  auth.Raw(t.joinerShare);
  auth.Raw(keys->joinerProof);
  w.Send(FrameType::Auth, auth.bytes);
  w.sendKey = keys->joinerToHost;
  const auto proof = w.Read();
  if (!proof || proof->first != FrameType::Proof) return false;
  // The host proved the keys: it must, for the right password.
  Require(ProofMatches(keys->hostProof, ByteReader(proof->second).Fixed<kMacBytes>()));
  w.readKey = keys->hostToJoiner;
  ByteWriter join;
  join.Str("Fuzz");
  join.U8(0);  // no seat key
  w.Send(FrameType::Join, join.bytes);
  const auto welcome = w.Read();
  return welcome && welcome->first == FrameType::Welcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (InitCrypto(), true);
  (void)ready;
  Input in{{data, size}};
  const std::uint8_t flags = in.U8();
  HostOptions o;
  o.sessionName = "Fuzz";
  o.playerName = "Host";
  o.password = flags & 1 ? "pw" : "";
  o.playerCount = 2 + (flags >> 2) % 3;
  o.port = 0;
  o.bindAddress = "127.0.0.1";
  o.handshakeLimit = std::chrono::milliseconds(500);
  o.silenceLimit = std::chrono::milliseconds(500);
  auto host = Session::Host(o);
  {
    auto w = Wire::Connect(host->Port());
    if (!w) return 0;
    const bool raw = flags & 2;
    // A wrong password now and then, to reach the refusal.
    if (raw || !Handshake(*w, flags & 16 ? "wrong" : "pw")) {
      w->Write(in.Rest());
    } else {
      // Steps: [kind][length][bytes].
      while (!in.AtEnd()) {
        const std::uint8_t kind = in.U8();
        const auto bytes = in.Take(in.U8());
        switch (kind % 4) {
          case 0:  // a sealed frame of any type
            w->Send(static_cast<FrameType>(bytes.empty() ? 0 : bytes[0]),
                    bytes.empty() ? bytes : std::span(bytes).subspan(1));
            break;
          case 1:  // bytes as they come, sealed or not
            w->Write(bytes);
            break;
          case 2: {  // a command
            ByteWriter c;
            c.Str(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            w->Send(FrameType::Command, c.bytes);
            break;
          }
          default:
            w->Send(FrameType::Ping, {});
        }
      }
    }
    w->Finish();
    // Everything the host sends back, until it closes (it has read all).
    while (auto f = w->Read()) {
      if (f->first != FrameType::Ordered) continue;
      ByteReader r(f->second);
      r.U32();
      r.U8();
      r.Str(kMaxCommandText);
      Require(r.AtEnd());
    }
  }
  for (const SessionEvent& e : host->Poll()) {
    Require(e.kind != SessionEvent::Kind::Command || e.text.size() <= kMaxCommandText);
    Require(e.roster.players.size() <= static_cast<std::size_t>(o.playerCount));
  }
  return 0;
}

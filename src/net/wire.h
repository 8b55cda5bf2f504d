// What travels on a session's TCP connection: length-prefixed frames of a
// type byte and a payload. Only the handshake's first frames (handshake.h)
// and a refusal before the keys are in clear; every later frame is sealed
// with the key of its direction (XChaCha20-Poly1305, the frame's number in
// that direction as nonce), so it is neither readable nor changeable on the
// way, and a frame left out, repeated or reordered fails too.
//   u32 little-endian length L, then L bytes: type, payload (clear)
//                                         or: sealed(type, payload), tag
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro::net {

// Hello and Refuse keep the numbers and the start of their payloads in
// every version, so that versions tell each other apart.
enum class FrameType : std::uint8_t {
  Hello = 1,      // joiner, clear: version, its nonce (handshake.h)
  KeyShare = 2,   // host, clear: key mode, its nonce, [salt,] its share
  Auth = 3,       // joiner, clear: its share, its proof
  Welcome = 4,    // host: the joiner's slot, the order's number, the roster, its seat key
  Refuse = 5,     // host: the reason (a Refusal); clear before the keys
  Roster = 6,     // host: the roster and how slots were renumbered
  Command = 7,    // joiner: a command text for the order
  Ordered = 8,    // host: sequence number, sender slot, command text
  Left = 9,       // host: a player left after the start (slot, name)
  Ping = 10,      // either side: still here
  Proof = 11,     // host, clear: its proof and its game's number; every frame after it is sealed
  Join = 12,      // joiner, the first sealed: its player name and its seat key, if any
  Start = 13,     // joiner: its player pressed Start in the lobby
  Ship = 14,      // joiner: the next free ship up (1) or down (0)
  Done = 15,      // host: the joiner's oldest request is answered (ordered or not)
  StateAsk = 16,  // joiner: its game differs from the host's; it asks for the host's
  State = 17,     // host: the order's sequence number and its shared game's bytes
  Lost = 18,      // host: a player lost the connection (slot, name, the wait in ms)
  Back = 19,      // host: he is back (slot, name)
  Over = 20,      // host: the game is over
  Bye = 21,       // either side: leaving on purpose
};
inline constexpr std::uint8_t kLastFrameType = 21;

// Until a connection's handshake is over its frames are at most this long:
// the handshake's own frames are small, and a stranger's may not make us
// hold more.
inline constexpr std::size_t kMaxHandshakeFrame = 256;

inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kMacBytes = 32;
inline constexpr std::size_t kTagBytes = 16;  // what sealing adds to a frame
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kNonceBytes = 32;
using Key = std::array<std::uint8_t, kKeyBytes>;
using Mac = std::array<std::uint8_t, kMacBytes>;
using Nonce = std::array<std::uint8_t, kNonceBytes>;
using Salt = std::array<std::uint8_t, kSaltBytes>;

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U32(std::uint32_t v);
  void U64(std::uint64_t v);
  void Str(std::string_view s);                 // u16 length, then the bytes
  void Bytes(std::span<const std::uint8_t> b);  // u32 length, then the bytes
  void Raw(std::span<const std::uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  std::vector<std::uint8_t> bytes;
};

// Reads a peer's bytes: anything short or too long marks the reader bad and
// gives zeros and empty strings from then on.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> b) : b_(b) {}
  std::uint8_t U8();
  std::uint32_t U32();
  std::uint64_t U64();
  // A u32 length, then that many bytes; more than `maxLength` marks it bad.
  std::vector<std::uint8_t> Bytes(std::size_t maxLength);
  std::string Str(std::size_t maxLength);
  template <std::size_t N>
  std::array<std::uint8_t, N> Fixed() {
    std::array<std::uint8_t, N> a{};
    if (!Take(N)) return a;
    for (std::size_t i = 0; i < N; ++i) a[i] = b_[pos_ - N + i];
    return a;
  }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && pos_ == b_.size(); }

 private:
  bool Take(std::size_t n);
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The bytes on the wire for one frame; with `key`, sealed as frame number
// `counter` of its direction.
std::vector<std::uint8_t> EncodeFrame(FrameType type, std::span<const std::uint8_t> payload,
                                      const Key* key = nullptr, std::uint64_t counter = 0);
// Opens sealed frame number `counter` in place: its type and payload are then
// the first body.size() - kTagBytes bytes. False when it fails its check.
bool OpenFrame(const Key& key, std::uint64_t counter, std::span<std::uint8_t> body);

// Libsodium must be initialised before any of the below (idempotent).
void InitCrypto();
void RandomBytes(std::span<std::uint8_t> out);

// The password key: Argon2id with the interactive limits, so that the host
// keeps no password, only this. False when memory ran short.
bool DeriveKey(std::string_view password, const Salt& salt, Key& key);
void Wipe(std::span<std::uint8_t> secret);

}  // namespace kelvaro::net

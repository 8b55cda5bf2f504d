// The key exchange that opens every connection, and the keys that come of it.
//
// The joiner says hello (version, a nonce); the host answers with its nonce
// and its share; the joiner sends its share and its proof; the host checks
// the proof and sends its own. Every frame after that is sealed (wire.h).
//
// Without a password the shares are X25519 keys (libsodium's crypto_kx):
// nobody who only listens can read the game. With a password they come from
// CPace over ristretto255: each side multiplies a point made from the
// password (through Argon2id) and both nonces by a secret of its own. Only
// two sides that used the same password agree on a key, the password itself
// never travels, and neither a capture nor someone posing as one side learns
// more than whether one guess (its own) was right.
//
// The keys are bound to everything said before them (the transcript): a
// byte changed on the way gives the two sides different keys, the proofs
// fail, and the join ends with an error.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "net/wire.h"

namespace kelvaro::net {

inline constexpr std::size_t kShareBytes = 32;
inline constexpr std::size_t kJoinerNonceBytes = 16;
using Share = std::array<std::uint8_t, kShareBytes>;
using JoinerNonce = std::array<std::uint8_t, kJoinerNonceBytes>;

enum class KeyMode : std::uint8_t { Open = 0, Password = 1 };

// Everything the two sides said before they had keys.
struct Transcript {
  std::string version;
  JoinerNonce joinerNonce{};
  Nonce hostNonce{};
  KeyMode mode = KeyMode::Open;
  Salt salt{};  // zeros without a password
  Share hostShare{};
  Share joinerShare{};
};

// A connection's keys: one for each direction, and the proof each side sends
// that it holds them.
struct ChannelKeys {
  Key hostToJoiner{};
  Key joinerToHost{};
  Mac hostProof{};
  Mac joinerProof{};
  ~ChannelKeys();
};

// Whether a proof that arrived is the one expected (in constant time).
bool ProofMatches(const Mac& expected, const Mac& arrived);

// One side's secret for one connection, and the share it sends.
class KeyExchange {
 public:
  // Without a password.
  static KeyExchange Open();
  // With one: `passwordKey` is DeriveKey(password, salt).
  static KeyExchange Password(const Key& passwordKey, const JoinerNonce& joinerNonce,
                              const Nonce& hostNonce);
  KeyExchange(const KeyExchange&) = delete;
  KeyExchange& operator=(const KeyExchange&) = delete;
  KeyExchange(KeyExchange&& other) noexcept;
  ~KeyExchange();

  const Share& share() const { return share_; }
  // The keys, from this side's secret and the other side's share in `t`;
  // nullopt when that share is no valid point (only a broken or hostile peer
  // sends one).
  std::optional<ChannelKeys> Agree(bool host, const Transcript& t) const;

 private:
  explicit KeyExchange(KeyMode mode) : mode_(mode) {}
  KeyMode mode_;
  std::array<std::uint8_t, 32> secret_{};
  Share share_{};
};

}  // namespace kelvaro::net

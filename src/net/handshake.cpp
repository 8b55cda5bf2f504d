/*
 * Makes one side's secret and share for a connection, then turns the finished transcript into two
 * channel keys and two proofs. Open or Password builds the exchange, its share goes into the
 * Transcript, and Agree runs once the other side's share is there too. Both sides must hash an
 * identical transcript; the host flag only picks whose share is the foreign one and which
 * crypto_kx role to play. Intermediate keys are wiped as soon as the values made from them exist.
 */
#include "net/handshake.h"

#include <sodium.h>

#include <span>
#include <string_view>

namespace kelvaro::net {
namespace {

// libsodium writes through bare pointers, so a size that differed from these arrays would overrun
// them. These checks stop the build instead.
static_assert(crypto_kx_PUBLICKEYBYTES == kShareBytes && crypto_kx_SECRETKEYBYTES == 32);
static_assert(crypto_core_ristretto255_BYTES == kShareBytes &&
              crypto_core_ristretto255_SCALARBYTES == 32);
static_assert(crypto_auth_BYTES == kMacBytes && crypto_auth_KEYBYTES == kKeyBytes);

// The first field of each hash, so a generator seed and a transcript can never come from the same
// input.
constexpr std::string_view kGeneratorLabel = "Kelvaro CPace ristretto255 generator";
constexpr std::string_view kTranscriptLabel = "Kelvaro handshake transcript";
constexpr char kKeyContext[crypto_kdf_CONTEXTBYTES] = {'K', 'l', 'v', 'r', 'K', 'e', 'y', 's'};

// A hash over fields each preceded by its length, so that no two different
// lists of fields hash alike.
class FieldHash {
 public:
  FieldHash() { crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES_MAX); }
  FieldHash& Add(std::span<const std::uint8_t> field) {
    std::array<std::uint8_t, 4> length{};
    // Little-endian whatever the machine: a field of 300 bytes is preceded by 2C 01 00 00. Only
    // the low 32 bits are written, so fields must stay below 4 GiB.
    for (int i = 0; i < 4; ++i) length[i] = static_cast<std::uint8_t>(field.size() >> (8 * i));
    crypto_generichash_update(&state_, length.data(), length.size());
    crypto_generichash_update(&state_, field.data(), field.size());
    return *this;
  }
  FieldHash& Add(std::string_view text) {
    return Add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> Final() {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> out{};
    crypto_generichash_final(&state_, out.data(), out.size());
    return out;
  }

 private:
  crypto_generichash_state state_;
};

}  // namespace

// The proofs are left alone, as they are sent to the other side anyway.
ChannelKeys::~ChannelKeys() {
  Wipe(hostToJoiner);
  Wipe(joinerToHost);
}

bool ProofMatches(const Mac& expected, const Mac& arrived) {
  return sodium_memcmp(expected.data(), arrived.data(), kMacBytes) == 0;
}

KeyExchange KeyExchange::Open() {
  KeyExchange k(KeyMode::Open);
  crypto_kx_keypair(k.share_.data(), k.secret_.data());
  return k;
}

KeyExchange KeyExchange::Password(const Key& passwordKey, const JoinerNonce& joinerNonce,
                                  const Nonce& hostNonce) {
  KeyExchange k(KeyMode::Password);
  // The generator: a point only this password and these nonces give.
  auto seed =
      FieldHash().Add(kGeneratorLabel).Add(passwordKey).Add(joinerNonce).Add(hostNonce).Final();
  // The point is mapped from 64 uniform bytes, which one digest fills exactly.
  static_assert(crypto_generichash_BYTES_MAX == crypto_core_ristretto255_HASHBYTES);
  std::array<std::uint8_t, crypto_core_ristretto255_BYTES> generator{};
  crypto_core_ristretto255_from_hash(generator.data(), seed.data());
  // A zero product has a chance of one in 2^252; a new secret then.
  do {
    crypto_core_ristretto255_scalar_random(k.secret_.data());
  } while (crypto_scalarmult_ristretto255(k.share_.data(), k.secret_.data(), generator.data()) !=
           0);
  // Both derive from the password key and would let a guess be tested against them.
  Wipe(seed);
  Wipe(generator);
  return k;
}

// The source keeps its mode and share but can no longer agree on a key.
KeyExchange::KeyExchange(KeyExchange&& other) noexcept
    : mode_(other.mode_), secret_(other.secret_), share_(other.share_) {
  Wipe(other.secret_);
}

KeyExchange::~KeyExchange() {
  Wipe(secret_);
}

std::optional<ChannelKeys> KeyExchange::Agree(bool host, const Transcript& t) const {
  // The shared secret: a ristretto255 point (with a password) or both
  // crypto_kx session keys (without).
  std::array<std::uint8_t, 64> shared{};
  std::size_t sharedLength = 0;
  if (mode_ == KeyMode::Password) {
    const Share& theirs = host ? t.joinerShare : t.hostShare;
    // Fails when their bytes encode no valid point or the product is the identity.
    if (crypto_scalarmult_ristretto255(shared.data(), secret_.data(), theirs.data()) != 0) {
      return std::nullopt;
    }
    sharedLength = crypto_scalarmult_ristretto255_BYTES;
  } else {
    // One side's receiving key is the other's sending key. Naming them by direction puts the same
    // 64 bytes in the same order on both sides.
    std::uint8_t* hostToJoiner = shared.data();
    std::uint8_t* joinerToHost = shared.data() + 32;
    const int fault = host
                          ? crypto_kx_server_session_keys(joinerToHost, hostToJoiner, share_.data(),
                                                          secret_.data(), t.joinerShare.data())
                          : crypto_kx_client_session_keys(hostToJoiner, joinerToHost, share_.data(),
                                                          secret_.data(), t.hostShare.data());
    if (fault != 0) return std::nullopt;
    sharedLength = 64;
  }
  const std::uint8_t mode = static_cast<std::uint8_t>(t.mode);
  // The order of fields is part of the protocol: both sides must add them alike.
  auto transcript = FieldHash()
                        .Add(kTranscriptLabel)
                        .Add(t.version)
                        .Add(t.joinerNonce)
                        .Add(t.hostNonce)
                        .Add(std::span(&mode, 1))
                        .Add(t.salt)
                        .Add(t.hostShare)
                        .Add(t.joinerShare)
                        .Final();
  Key master{};
  // The shared secret is the hash's key and the transcript its message, so a change in either
  // gives another master key.
  crypto_generichash(master.data(), master.size(), transcript.data(), transcript.size(),
                     shared.data(), sharedLength);
  Wipe(shared);
  ChannelKeys keys;
  Key hostProofKey{};
  Key joinerProofKey{};
  // The numbers 1 to 4 keep the subkeys apart. Both sides must give each number the same use.
  crypto_kdf_derive_from_key(keys.hostToJoiner.data(), kKeyBytes, 1, kKeyContext, master.data());
  crypto_kdf_derive_from_key(keys.joinerToHost.data(), kKeyBytes, 2, kKeyContext, master.data());
  crypto_kdf_derive_from_key(hostProofKey.data(), kKeyBytes, 3, kKeyContext, master.data());
  crypto_kdf_derive_from_key(joinerProofKey.data(), kKeyBytes, 4, kKeyContext, master.data());
  // Each side has its own proof key, so a proof sent back to its maker does not match.
  crypto_auth(keys.hostProof.data(), transcript.data(), transcript.size(), hostProofKey.data());
  crypto_auth(keys.joinerProof.data(), transcript.data(), transcript.size(), joinerProofKey.data());
  Wipe(master);
  Wipe(hostProofKey);
  Wipe(joinerProofKey);
  return keys;
}

}  // namespace kelvaro::net

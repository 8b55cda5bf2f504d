#include "net/wire.h"

#include <sodium.h>

#include <stdexcept>

namespace kelvaro::net {

void ByteWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::Str(std::string_view s) {
  const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 0xffff));
  bytes.push_back(static_cast<std::uint8_t>(n));
  bytes.push_back(static_cast<std::uint8_t>(n >> 8));
  bytes.insert(bytes.end(), s.begin(), s.begin() + n);
}

bool ByteReader::Take(std::size_t n) {
  if (!ok_ || b_.size() - pos_ < n) {
    ok_ = false;
    return false;
  }
  pos_ += n;
  return true;
}

std::uint8_t ByteReader::U8() {
  return Take(1) ? b_[pos_ - 1] : 0;
}

std::uint32_t ByteReader::U32() {
  if (!Take(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b_[pos_ - 4 + i]) << (8 * i);
  return v;
}

std::string ByteReader::Str(std::size_t maxLength) {
  if (!Take(2)) return {};
  const std::size_t n = b_[pos_ - 2] | (static_cast<std::size_t>(b_[pos_ - 1]) << 8);
  if (n > maxLength || !Take(n)) {
    ok_ = false;
    return {};
  }
  return std::string(reinterpret_cast<const char*>(b_.data() + pos_ - n), n);
}

std::vector<std::uint8_t> EncodeFrame(FrameType type, std::span<const std::uint8_t> payload,
                                      const Key* key, std::uint8_t direction,
                                      std::uint64_t counter) {
  std::vector<std::uint8_t> body;
  body.reserve(1 + payload.size());
  body.push_back(static_cast<std::uint8_t>(type));
  body.insert(body.end(), payload.begin(), payload.end());
  if (key) {
    const Mac mac = FrameMac(*key, direction, counter, body);
    body.insert(body.end(), mac.begin(), mac.end());
  }
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(body.size()));
  w.Raw(body);
  return std::move(w.bytes);
}

void InitCrypto() {
  if (sodium_init() < 0) throw std::runtime_error("the crypto library could not start");
}

void RandomBytes(std::span<std::uint8_t> out) {
  randombytes_buf(out.data(), out.size());
}

bool DeriveKey(std::string_view password, const Salt& salt, Key& key) {
  return crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(),
                       crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

namespace {

std::array<std::uint8_t, 2 * kNonceBytes> Both(const Nonce& a, const Nonce& b) {
  std::array<std::uint8_t, 2 * kNonceBytes> both{};
  std::copy(a.begin(), a.end(), both.begin());
  std::copy(b.begin(), b.end(), both.begin() + kNonceBytes);
  return both;
}

}  // namespace

static_assert(crypto_auth_BYTES == kMacBytes && crypto_auth_KEYBYTES == kKeyBytes);

Mac AuthMac(const Key& key, const Nonce& challenge, const Nonce& nonce) {
  const auto both = Both(challenge, nonce);
  Mac mac{};
  crypto_auth(mac.data(), both.data(), both.size(), key.data());
  return mac;
}

bool AuthMacValid(const Key& key, const Nonce& challenge, const Nonce& nonce, const Mac& mac) {
  const auto both = Both(challenge, nonce);
  return crypto_auth_verify(mac.data(), both.data(), both.size(), key.data()) == 0;
}

Key SessionKey(const Key& key, const Nonce& challenge, const Nonce& nonce) {
  const auto both = Both(challenge, nonce);
  Key out{};
  crypto_generichash(out.data(), out.size(), both.data(), both.size(), key.data(), key.size());
  return out;
}

namespace {

void MacState(crypto_auth_hmacsha512256_state& st, const Key& key, std::uint8_t direction,
              std::uint64_t counter, std::span<const std::uint8_t> body) {
  std::array<std::uint8_t, 9> head{};
  head[0] = direction;
  for (int i = 0; i < 8; ++i) head[1 + i] = static_cast<std::uint8_t>(counter >> (8 * i));
  crypto_auth_hmacsha512256_init(&st, key.data(), key.size());
  crypto_auth_hmacsha512256_update(&st, head.data(), head.size());
  crypto_auth_hmacsha512256_update(&st, body.data(), body.size());
}

}  // namespace

Mac FrameMac(const Key& key, std::uint8_t direction, std::uint64_t counter,
             std::span<const std::uint8_t> body) {
  crypto_auth_hmacsha512256_state st;
  MacState(st, key, direction, counter, body);
  Mac mac{};
  crypto_auth_hmacsha512256_final(&st, mac.data());
  return mac;
}

bool FrameMacValid(const Key& key, std::uint8_t direction, std::uint64_t counter,
                   std::span<const std::uint8_t> body, std::span<const std::uint8_t> mac) {
  if (mac.size() != kMacBytes) return false;
  const Mac expected = FrameMac(key, direction, counter, body);
  return sodium_memcmp(expected.data(), mac.data(), kMacBytes) == 0;
}

void Wipe(std::span<std::uint8_t> secret) {
  sodium_memzero(secret.data(), secret.size());
}

}  // namespace kelvaro::net

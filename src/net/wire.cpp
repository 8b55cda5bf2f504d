/*
 * Turns values into little-endian bytes and back, and seals or opens whole frames with libsodium.
 * ByteWriter only appends; ByteReader sends every read through Take, so after one short read all
 * later ones fail too and a caller may check Ok once at the end. EncodeFrame encrypts the type and
 * payload in place behind the clear length; OpenFrame undoes that on the body alone, given the
 * same key and counter. The counter is all that varies in the nonce, so one key must never seal
 * two frames with the same counter.
 */
#include "net/wire.h"

#include <sodium.h>

#include <stdexcept>

namespace kelvaro::net {

void ByteWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
  U32(static_cast<std::uint32_t>(v));
  U32(static_cast<std::uint32_t>(v >> 32));
}

void ByteWriter::Bytes(std::span<const std::uint8_t> b) {
  U32(static_cast<std::uint32_t>(b.size()));
  Raw(b);
}

// Text over 65535 bytes is cut there, so the length written always matches the bytes that follow.
void ByteWriter::Str(std::string_view s) {
  const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 0xffff));
  bytes.push_back(static_cast<std::uint8_t>(n));
  bytes.push_back(static_cast<std::uint8_t>(n >> 8));
  bytes.insert(bytes.end(), s.begin(), s.begin() + n);
}

// Compares with what is left because pos_ + n could overflow, while pos_ never passes the end.
// After a success the bytes taken lie just before pos_, which is why the readers index backwards.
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

std::uint64_t ByteReader::U64() {
  // The low half is read in a statement of its own: the operands of | have no fixed order of
  // evaluation.
  const std::uint64_t low = U32();
  return low | (static_cast<std::uint64_t>(U32()) << 32);
}

std::vector<std::uint8_t> ByteReader::Bytes(std::size_t maxLength) {
  const std::size_t n = U32();
  // The announced length is held to both limits before any memory is allocated for it.
  if (!ok_ || n > maxLength || !Take(n)) {
    ok_ = false;
    return {};
  }
  return std::vector<std::uint8_t>(b_.begin() + static_cast<std::ptrdiff_t>(pos_ - n),
                                   b_.begin() + static_cast<std::ptrdiff_t>(pos_));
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

namespace {

using FrameNonce = std::array<std::uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES>;

FrameNonce CounterNonce(std::uint64_t counter) {
  FrameNonce n{};
  // Counter 258 gives the bytes 2, 1 and then zeros.
  for (int i = 0; i < 8; ++i) n[i] = static_cast<std::uint8_t>(counter >> (8 * i));
  return n;
}

}  // namespace

static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kTagBytes &&
              crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeyBytes);

std::vector<std::uint8_t> EncodeFrame(FrameType type, std::span<const std::uint8_t> payload,
                                      const Key* key, std::uint64_t counter) {
  // Ten payload bytes make plain 11; sealed, length is 27 and the frame takes 31 bytes with its
  // prefix.
  const std::size_t plain = 1 + payload.size();
  const std::size_t length = plain + (key ? kTagBytes : 0);
  ByteWriter w;
  w.bytes.reserve(4 + length);
  w.U32(static_cast<std::uint32_t>(length));
  w.U8(static_cast<std::uint8_t>(type));
  w.Raw(payload);
  if (key) {
    // Makes room for the tag, which the encryption writes right behind the text; body is taken
    // only after this.
    w.bytes.resize(4 + length);
    std::uint8_t* body = w.bytes.data() + 4;
    const FrameNonce n = CounterNonce(counter);
    crypto_aead_xchacha20poly1305_ietf_encrypt(body, nullptr, body, plain, nullptr, 0, nullptr,
                                               n.data(), key->data());
  }
  return std::move(w.bytes);
}

bool OpenFrame(const Key& key, std::uint64_t counter, std::span<std::uint8_t> body) {
  if (body.size() < kTagBytes) return false;
  const FrameNonce n = CounterNonce(counter);
  return crypto_aead_xchacha20poly1305_ietf_decrypt(body.data(), nullptr, nullptr, body.data(),
                                                    body.size(), nullptr, 0, n.data(),
                                                    key.data()) == 0;
}

void InitCrypto() {
  // A repeated call returns 1, so only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("the crypto library could not start");
}

void RandomBytes(std::span<std::uint8_t> out) {
  randombytes_buf(out.data(), out.size());
}

bool DeriveKey(std::string_view password, const Salt& salt, Key& key) {
#ifdef KELVARO_FUZZ_FAST_PASSWORD_HASH
  // Fuzzing only: Argon2id would spend most of each run.
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const std::uint8_t*>(password.data()),
                     password.size(), salt.data(), salt.size());
  return true;
#else
  // The limits and the algorithm shape the key as much as password and salt do: change one and the
  // same password gives another key.
  return crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt.data(),
                       crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
#endif
}

void Wipe(std::span<std::uint8_t> secret) {
  // Unlike a plain memset, this is not optimised away when the memory is not read again.
  sodium_memzero(secret.data(), secret.size());
}

}  // namespace kelvaro::net

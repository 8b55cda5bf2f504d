/*
 * Packs command text into the fixed message layout and reads it back, checking the announced
 * length against the bytes in hand.
 */
#include "net/message.h"

#include "core/bytes.h"

namespace kelvaro {

namespace {
constexpr std::size_t kHeaderSize = 8;
}

std::vector<std::uint8_t> EncodeMessage(std::string_view text) {
  std::vector<std::uint8_t> out(text.size() + 12, 0);
  PutI32(out, 0, 0);
  PutI32(out, 4, static_cast<std::int32_t>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i)
    out[kHeaderSize + i] = static_cast<std::uint8_t>(text[i]);
  return out;
}

std::optional<TNetMessage> DecodeMessage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  TNetMessage m;
  m.Kind = GetI32(bytes, 0);
  const std::int32_t length = GetI32(bytes, 4);
  if (length <= 0) return m;
  // Length is positive here, so the cast keeps its value. With 20 bytes in hand, up to 12 are
  // accepted; the closing zero and padding are not required.
  if (static_cast<std::uint64_t>(length) > bytes.size() - kHeaderSize) return std::nullopt;
  for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
    const std::uint8_t c = bytes[kHeaderSize + i];
    if (c == 0) break;
    m.Text.push_back(static_cast<char>(c));
  }
  return m;
}

}  // namespace kelvaro

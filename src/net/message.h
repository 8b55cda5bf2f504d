// The network message: a kind, a length and the command text.
//   0 int32 Kind (0), 4 int32 Length N, 8 N bytes of text, a zero byte, three
//   bytes of padding: N + 12 bytes in all, little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

struct TNetMessage {
  std::int32_t Kind = 0;
  std::string Text;
};

std::vector<std::uint8_t> EncodeMessage(std::string_view text);

// Reads a message from a peer's bytes. The text is the first Length characters,
// ending early at a zero byte; a Length of 0 or less is an empty text. Bytes too
// few for the header, or for the Length they announce, give no message.
std::optional<TNetMessage> DecodeMessage(std::span<const std::uint8_t> bytes);

}  // namespace kelvaro

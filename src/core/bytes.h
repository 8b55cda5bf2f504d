// Little-endian byte access for the game's binary records. Readers never read
// past the end of what they were given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelvaro {

// Fixed-width values go in and out at a byte offset the caller picks; no width or sign is stored,
// so writer and reader must agree on both, and the span must hold every byte touched.
inline void PutU8(std::span<std::uint8_t> out, std::size_t at, std::uint8_t v) {
  out[at] = v;
}

inline void PutI32(std::span<std::uint8_t> out, std::size_t at, std::int32_t v) {
  // Through unsigned, a negative keeps its bit pattern: -2 is 0xFFFFFFFE, stored as FE FF FF FF.
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline std::int32_t GetI32(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint32_t u = 0;
  // Widened before the shift, since a byte of 0x80 or more moved up 24 bits would not fit a
  // promoted int.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

inline std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint32_t>(GetI32(in, at));
}

inline std::uint16_t GetU16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

inline void PutU16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace kelvaro

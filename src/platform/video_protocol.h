// What the game and its video decoder program (kelvaro-video) say to each
// other over a local socket pair. Both ends are the same build on the same
// machine, so numbers travel in the machine's own byte order.
//
//   request                          reply
//   Open  u32 n, n bytes of path     u8 ok; ok: i32 w, i32 h, i64 ms, f64 fps, u8 sound
//                                          else: u32 n, n bytes of the error message
//   Next                             u8 more, i64 time of the picture
//   Keep                             (none)
//   Convert i32 w, i32 h             u8 ok; ok: w * h RGB565 pixels
//   Sound i32 rate, i32 channels     u64 n, n samples
//
// Open comes first and once; the decoder ends when the game closes its end.
#pragma once

#include <sys/socket.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace kelvaro::video_protocol {

enum Request : std::uint8_t { kOpen = 'O', kNext = 'N', kKeep = 'K', kConvert = 'C', kSound = 'S' };

// Longest path and error message either side accepts.
inline constexpr std::uint32_t kMaxText = 1u << 16;

// Whole buffers over the socket; false when the other end is gone. A closed
// peer never raises SIGPIPE.
inline bool SendAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

inline bool ReceiveAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

template <typename T>
bool Send(int fd, const T& value) {
  return SendAll(fd, &value, sizeof value);
}

template <typename T>
bool Receive(int fd, T& value) {
  return ReceiveAll(fd, &value, sizeof value);
}

}  // namespace kelvaro::video_protocol

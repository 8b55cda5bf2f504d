// What the wire fuzzers share: a blocking loopback socket that writes and
// reads frames (sealed once keys are agreed), and the fuzz input read as a
// list of steps.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "net/handshake.h"
#include "net/wire.h"

namespace kelvaro::net::fuzz {

// Reads the fuzz input front to back; past its end, zeros.
struct Input {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= bytes.size(); }
  std::uint8_t U8() { return AtEnd() ? 0 : bytes[pos++]; }
  std::vector<std::uint8_t> Take(std::size_t n) {
    n = std::min(n, bytes.size() - std::min(pos, bytes.size()));
    std::vector<std::uint8_t> out(bytes.begin() + pos, bytes.begin() + pos + n);
    pos += n;
    return out;
  }
  std::vector<std::uint8_t> Rest() { return Take(bytes.size()); }
};

// Something broke that never may: stop here, so the fuzzer keeps the input.
inline void Require(bool ok) {
  if (!ok) std::abort();
}

using Frame = std::pair<FrameType, std::vector<std::uint8_t>>;

// One side of a loopback TCP connection, with short timeouts on reads.
struct Wire {
  int fd = -1;
  std::optional<Key> sendKey, readKey;
  std::uint64_t sent = 0, received = 0;

  Wire() = default;
  explicit Wire(int socket) : fd(socket) { Setup(); }
  Wire(const Wire&) = delete;
  ~Wire() {
    if (fd < 0) return;
    // A reset rather than a close that lingers: thousands of runs would
    // otherwise use up the loopback ports.
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
  }
  static std::optional<Wire> Connect(std::uint16_t port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(s);
      return std::nullopt;
    }
    return std::optional<Wire>(std::in_place, s);
  }
  void Setup() {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval tv{0, 500000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }
  void Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return;
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
  }
  void Send(FrameType t, std::span<const std::uint8_t> payload) {
    Write(EncodeFrame(t, payload, sendKey ? &*sendKey : nullptr, sent));
    if (sendKey) ++sent;
  }
  bool Take(std::uint8_t* to, std::size_t n) {
    while (n > 0) {
      const ssize_t got = recv(fd, to, n, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      to += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  }
  // The next frame (opened when sealed); nullopt at the end, after a
  // timeout, or for a frame that does not open.
  std::optional<Frame> Read() {
    std::uint8_t head[4];
    if (!Take(head, 4)) return std::nullopt;
    const std::uint32_t n = head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24;
    if (n == 0 || n > (1u << 20)) return std::nullopt;
    std::vector<std::uint8_t> body(n);
    if (!Take(body.data(), n)) return std::nullopt;
    if (readKey) {
      if (n <= kTagBytes || !OpenFrame(*readKey, received++, body)) return std::nullopt;
      body.resize(n - kTagBytes);
    }
    return Frame{static_cast<FrameType>(body[0]), {body.begin() + 1, body.end()}};
  }
  // No more from us: the other side sees the end after everything we sent.
  void Finish() { shutdown(fd, SHUT_WR); }
};

}  // namespace kelvaro::net::fuzz

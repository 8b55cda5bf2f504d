// One TCP connection of a session, on the session's I/O thread: reads frames,
// queues writes, sends heartbeats and notices silence. Whatever the peer
// sends is outside input, and everything it can make us hold has a bound: a
// bad length or an unknown type closes it, and so do a handshake that takes
// too long, more frames than the rate allows, and a peer that reads so little
// that our queue for it fills.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "net/session.h"
#include "net/wire.h"

namespace kelvaro::net {

// Bytes a connection keeps queued for its peer; a peer that falls further
// behind than this (it sends but does not read) counts as gone.
inline constexpr std::size_t kMaxQueuedBytes = 256 * 1024;

// What a connection takes from its peer.
struct ConnectionLimits {
  // Once settled: a peer silent this long has left.
  std::chrono::milliseconds silence = kSilenceLimit;
  // Until settled: the whole handshake has this long, only frames of up to
  // kMaxHandshakeFrame bytes count, and heartbeats are neither sent nor taken
  // (a peer that only pings is making no progress).
  std::chrono::milliseconds handshake = kHandshakeLimit;
  // Once settled: frames the peer may send per second on average, and twice
  // as many at once (0: no limit).
  int framesPerSecond = 0;
  std::size_t maxQueued = kMaxQueuedBytes;
};

// Why a connection ended.
enum class CloseReason {
  Closed,   // the peer closed it, or the network failed
  Silent,   // nothing heard in time, or the handshake took too long
  Broken,   // a frame that breaks the protocol
  Damaged,  // a sealed frame that fails its check: not the peer's, or changed on the way
  Flooded,  // more frames than the rate allows
  Behind,   // the peer does not read what we send
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  using Clock = std::chrono::steady_clock;
  // A frame arrived: type and payload (opened, when sealed).
  using FrameFn = std::function<void(FrameType, std::span<const std::uint8_t>)>;
  using ClosedFn = std::function<void(CloseReason)>;

  Connection(asio::ip::tcp::socket socket, ConnectionLimits limits);
  ~Connection();

  void Start(FrameFn onFrame, ClosedFn onClosed);
  // Another owner takes the connection (a joiner through the host's door):
  // frames and the close go to it from now on. May be called from inside a
  // frame's handler.
  void Hand(FrameFn onFrame, ClosedFn onClosed);
  // The handshake is over: heartbeats and the silence limit from now on, and
  // frames up to kMaxFrame.
  void Settle();
  void Send(FrameType type, std::span<const std::uint8_t> payload);
  // Sends this frame, then closes (a refusal).
  void SendAndClose(FrameType type, std::span<const std::uint8_t> payload);
  // A frame to send before closing when the peer's frames break the
  // protocol or arrive damaged, so that it learns why (nullopt: none).
  void SetLastWord(std::optional<std::pair<FrameType, std::vector<std::uint8_t>>> word) {
    lastWord_ = std::move(word);
  }
  // From the next frame on, every frame sent is sealed with `key`.
  void SealSends(const Key& key);
  // From the next frame on, every frame that arrives must open with `key`;
  // one that does not ends the connection (Damaged).
  void OpenReads(const Key& key);
  // Closes without telling anyone (the owner knows).
  void Close();
  bool Open() const { return open_; }
  // The peer's address (unspecified when the socket has none).
  asio::ip::address RemoteAddress() const;

 private:
  void ReadHeader();
  void ReadBody(std::uint32_t length);
  void Deliver();
  bool TakeToken();
  void WriteNext();
  void Heartbeat();
  void HandshakeDeadline();
  void Fail(CloseReason why);
  // Fail from inside a Send: the owner may be walking its peers.
  void FailLater(CloseReason why);

  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  ConnectionLimits limits_;
  FrameFn onFrame_;
  ClosedFn onClosed_;
  std::array<std::uint8_t, 4> header_{};
  std::vector<std::uint8_t> body_;
  std::deque<std::vector<std::uint8_t>> out_;
  std::size_t queued_ = 0;                 // bytes in out_
  std::vector<std::uint8_t> writeBuffer_;  // being written
  bool writing_ = false;
  bool closeAfterWrite_ = false;
  bool failing_ = false;
  bool open_ = true;
  bool detached_ = false;
  bool settled_ = false;
  std::optional<std::pair<FrameType, std::vector<std::uint8_t>>> lastWord_;
  std::optional<Key> sendKey_;
  std::optional<Key> readKey_;
  std::uint64_t sent_ = 0;      // sealed frames sent
  std::uint64_t received_ = 0;  // sealed frames opened
  double tokens_ = 0;
  Clock::time_point lastToken_;
  Clock::time_point lastHeard_;
  Clock::time_point lastSent_;
};

}  // namespace kelvaro::net

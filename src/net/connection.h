// One TCP connection of a session, on the session's I/O thread: reads frames,
// queues writes, sends heartbeats and notices silence. Whatever the peer
// sends is outside input: a bad length or an unknown type closes it.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "net/wire.h"

namespace kelvaro::net {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  using Clock = std::chrono::steady_clock;
  // A frame arrived: type and payload (the MAC already checked and removed).
  using FrameFn = std::function<void(FrameType, std::span<const std::uint8_t>)>;
  using ClosedFn = std::function<void()>;

  // `outgoing`: the direction byte of the frames this side sends (the other
  // side's incoming one).
  Connection(asio::ip::tcp::socket socket, std::uint8_t outgoing,
             std::chrono::milliseconds silenceLimit);

  void Start(FrameFn onFrame, ClosedFn onClosed);
  void Send(FrameType type, std::span<const std::uint8_t> payload);
  // Sends this frame, then closes (a refusal).
  void SendAndClose(FrameType type, std::span<const std::uint8_t> payload);
  // From now on every frame both ways carries a MAC under `key`.
  void Protect(const Key& key);
  // Closes without telling anyone (the owner knows).
  void Close();
  bool Open() const { return open_; }

 private:
  void ReadHeader();
  void ReadBody(std::uint32_t length);
  void Deliver();
  void WriteNext();
  void Heartbeat();
  void Fail();

  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  std::uint8_t outgoing_;
  std::chrono::milliseconds silenceLimit_;
  FrameFn onFrame_;
  ClosedFn onClosed_;
  std::array<std::uint8_t, 4> header_{};
  std::vector<std::uint8_t> body_;
  std::deque<std::vector<std::uint8_t>> out_;
  std::vector<std::uint8_t> writeBuffer_;  // being written
  bool writing_ = false;
  bool closeAfterWrite_ = false;
  bool open_ = true;
  bool detached_ = false;
  std::optional<Key> key_;
  std::uint64_t sent_ = 0;
  std::uint64_t received_ = 0;
  Clock::time_point lastHeard_;
  Clock::time_point lastSent_;
};

}  // namespace kelvaro::net

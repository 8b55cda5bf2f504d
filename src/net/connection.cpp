#include "net/connection.h"

#include "net/session.h"

namespace kelvaro::net {

Connection::Connection(asio::ip::tcp::socket socket, std::uint8_t outgoing,
                       std::chrono::milliseconds silenceLimit)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      outgoing_(outgoing),
      silenceLimit_(silenceLimit) {
  asio::error_code ec;
  socket_.set_option(asio::ip::tcp::no_delay(true), ec);
  lastHeard_ = lastSent_ = Clock::now();
}

void Connection::Start(FrameFn onFrame, ClosedFn onClosed) {
  onFrame_ = std::move(onFrame);
  onClosed_ = std::move(onClosed);
  ReadHeader();
  Heartbeat();
}

void Connection::Protect(const Key& key) {
  key_ = key;
}

void Connection::Send(FrameType type, std::span<const std::uint8_t> payload) {
  if (!open_ || closeAfterWrite_) return;
  out_.push_back(EncodeFrame(type, payload, key_ ? &*key_ : nullptr, outgoing_, sent_));
  if (key_) ++sent_;
  lastSent_ = Clock::now();
  if (!writing_) WriteNext();
}

void Connection::SendAndClose(FrameType type, std::span<const std::uint8_t> payload) {
  Send(type, payload);
  // The owner forgets this connection now: no more frames or close notices.
  detached_ = true;
  closeAfterWrite_ = true;
  if (!writing_) Close();
}

void Connection::WriteNext() {
  if (out_.empty() || !open_) {
    writing_ = false;
    if (closeAfterWrite_) Close();
    return;
  }
  writing_ = true;
  // Everything queued goes out in one write.
  writeBuffer_.clear();
  for (const auto& frame : out_)
    writeBuffer_.insert(writeBuffer_.end(), frame.begin(), frame.end());
  out_.clear();
  auto self = shared_from_this();
  asio::async_write(socket_, asio::buffer(writeBuffer_),
                    [self](const asio::error_code& ec, std::size_t) {
                      if (ec) return self->Fail();
                      self->WriteNext();
                    });
}

void Connection::ReadHeader() {
  auto self = shared_from_this();
  asio::async_read(socket_, asio::buffer(header_), [self](const asio::error_code& ec, std::size_t) {
    if (ec) return self->Fail();
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(self->header_[i]) << (8 * i);
    const std::size_t mac = self->key_ ? kMacBytes : 0;
    // A frame needs its type byte and may not exceed the limit.
    if (length < 1 + mac || length > kMaxFrame + mac) return self->Fail();
    self->ReadBody(length);
  });
}

void Connection::ReadBody(std::uint32_t length) {
  body_.resize(length);
  auto self = shared_from_this();
  asio::async_read(socket_, asio::buffer(body_), [self](const asio::error_code& ec, std::size_t) {
    if (ec) return self->Fail();
    self->lastHeard_ = Clock::now();
    self->Deliver();
    if (self->open_) self->ReadHeader();
  });
}

void Connection::Deliver() {
  if (detached_) return;
  std::span<const std::uint8_t> body(body_);
  if (key_) {
    const auto mac = body.last(kMacBytes);
    body = body.first(body.size() - kMacBytes);
    // A frame that does not carry the right MAC is not the peer's: drop it.
    // The counter is not advanced, so the peer's next frame still checks.
    const std::uint8_t incoming = outgoing_ ^ 1;
    if (!FrameMacValid(*key_, incoming, received_, body, mac)) return;
    ++received_;
  }
  const std::uint8_t type = body[0];
  if (type < 1 || type > kLastFrameType) return Fail();
  if (static_cast<FrameType>(type) == FrameType::Ping) return;
  // Keep ourselves alive through the handler, which may close us.
  auto self = shared_from_this();
  onFrame_(static_cast<FrameType>(type), body.subspan(1));
}

void Connection::Heartbeat() {
  const auto tick = std::min<std::chrono::milliseconds>(silenceLimit_ / 5, std::chrono::seconds(2));
  timer_.expires_after(tick);
  auto self = shared_from_this();
  timer_.async_wait([self, tick](const asio::error_code& ec) {
    if (ec || !self->open_) return;
    const auto now = Clock::now();
    if (now - self->lastHeard_ > self->silenceLimit_) return self->Fail();
    if (now - self->lastSent_ >= tick) self->Send(FrameType::Ping, {});
    self->Heartbeat();
  });
}

void Connection::Fail() {
  if (!open_) return;
  auto closed = std::move(onClosed_);
  Close();
  if (closed && !detached_) closed();
}

void Connection::Close() {
  if (!open_) return;
  open_ = false;
  onClosed_ = nullptr;
  asio::error_code ec;
  timer_.cancel();
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  socket_.close(ec);
}

}  // namespace kelvaro::net

/*
 * Carries framed messages over one TCP socket: a header read gives the length, a body read fetches
 * the rest, and Deliver hands type and payload to the owner before the next header is read. Sends
 * are queued and leave in batches, one write at a time. Start reads under a handshake deadline;
 * Settle then raises the frame limit and turns the same timer into a heartbeat. Pending operations
 * hold a shared_ptr to the connection, so a shared_ptr must own it before Start or Send.
 */
#include "net/connection.h"

#include <utility>

namespace kelvaro::net {

namespace {

// A buffer grown by a large frame is given back rather than kept.
constexpr std::size_t kKeptBuffer = 4096;

// Swapping with an empty vector frees the memory, which clear() would keep.
void Release(std::vector<std::uint8_t>& buffer) {
  if (buffer.capacity() > kKeptBuffer) std::vector<std::uint8_t>().swap(buffer);
}

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, ConnectionLimits limits)
    : socket_(std::move(socket)), timer_(socket_.get_executor()), limits_(limits) {
  asio::error_code ec;
  socket_.set_option(asio::ip::tcp::no_delay(true), ec);
  lastHeard_ = lastSent_ = lastToken_ = Clock::now();
  tokens_ = 2.0 * limits_.framesPerSecond;
}

Connection::~Connection() {
  if (sendKey_) Wipe(*sendKey_);
  if (readKey_) Wipe(*readKey_);
}

asio::ip::address Connection::RemoteAddress() const {
  asio::error_code ec;
  const auto ep = socket_.remote_endpoint(ec);
  return ec ? asio::ip::address() : ep.address();
}

void Connection::Start(FrameFn onFrame, ClosedFn onClosed) {
  onFrame_ = std::move(onFrame);
  onClosed_ = std::move(onClosed);
  ReadHeader();
  HandshakeDeadline();
}

void Connection::Hand(FrameFn onFrame, ClosedFn onClosed) {
  onFrame_ = std::move(onFrame);
  // Once closed, the notice would never be called and would only keep alive what it captured.
  if (open_) onClosed_ = std::move(onClosed);
}

void Connection::Settle() {
  if (settled_ || !open_) return;
  settled_ = true;
  // Restarted so that time spent in the handshake counts neither as silence nor towards the frame
  // allowance.
  lastHeard_ = lastSent_ = lastToken_ = Clock::now();
  timer_.cancel();
  Heartbeat();
}

void Connection::SealSends(const Key& key) {
  // Affects later sends only: frames already queued were encoded in Send and go out as they are.
  sendKey_ = key;
}

void Connection::OpenReads(const Key& key) {
  readKey_ = key;
}

void Connection::Send(FrameType type, std::span<const std::uint8_t> payload) {
  if (!open_ || closeAfterWrite_ || failing_) return;
  // Frames are sealed in the order they are queued, which is also the order written, so sent_ can
  // stay in step with the count the receiver keeps.
  auto frame = EncodeFrame(type, payload, sendKey_ ? &*sendKey_ : nullptr, sent_);
  if (sendKey_) ++sent_;
  // queued_ covers frames waiting behind the write in progress, not that write itself.
  if (queued_ + frame.size() > limits_.maxQueued) return FailLater(CloseReason::Behind);
  queued_ += frame.size();
  out_.push_back(std::move(frame));
  lastSent_ = Clock::now();
  if (!writing_) WriteNext();
}

void Connection::SendAndClose(FrameType type, std::span<const std::uint8_t> payload) {
  Send(type, payload);
  // The owner forgets this connection now: no more frames or close notices.
  detached_ = true;
  // Set after Send, which drops everything once this flag is up. A write under way closes the
  // socket when the queue is empty.
  closeAfterWrite_ = true;
  if (!writing_) Close();
}

void Connection::WriteNext() {
  if (out_.empty() || !open_) {
    writing_ = false;
    Release(writeBuffer_);
    if (closeAfterWrite_) Close();
    return;
  }
  writing_ = true;
  // Everything queued goes out in one write.
  writeBuffer_.clear();
  for (const auto& frame : out_)
    writeBuffer_.insert(writeBuffer_.end(), frame.begin(), frame.end());
  out_.clear();
  queued_ = 0;
  auto self = shared_from_this();
  // writeBuffer_ must not change until the handler runs; writing_ ensures this by keeping Send
  // from starting a second write.
  asio::async_write(socket_, asio::buffer(writeBuffer_),
                    [self](const asio::error_code& ec, std::size_t) {
                      if (ec) return self->Fail(CloseReason::Closed);
                      self->WriteNext();
                    });
}

void Connection::ReadHeader() {
  auto self = shared_from_this();
  asio::async_read(socket_, asio::buffer(header_), [self](const asio::error_code& ec, std::size_t) {
    if (ec) return self->Fail(CloseReason::Closed);
    if (!self->open_) return;
    std::uint32_t length = 0;
    // The length is little-endian: bytes 44, 1, 0, 0 give 44 + 256 = 300.
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(self->header_[i]) << (8 * i);
    // The length includes the tag of a sealed frame, so both bounds below grow by it.
    const std::size_t tag = self->readKey_ ? kTagBytes : 0;
    const std::size_t limit = self->settled_ ? kMaxFrame : kMaxHandshakeFrame;
    // A frame needs its type byte and may not exceed the limit.
    if (length < 1 + tag || length > limit + tag) return self->Fail(CloseReason::Broken);
    self->ReadBody(length);
  });
}

void Connection::ReadBody(std::uint32_t length) {
  body_.resize(length);
  auto self = shared_from_this();
  asio::async_read(socket_, asio::buffer(body_), [self](const asio::error_code& ec, std::size_t) {
    if (ec) return self->Fail(CloseReason::Closed);
    if (!self->open_) return;
    self->Deliver();
    // Only after Deliver, whose payload span points into body_. The handler may also have closed
    // the connection, hence the test before reading on.
    Release(self->body_);
    if (self->open_) self->ReadHeader();
  });
}

void Connection::Deliver() {
  if (detached_) return;
  std::span<const std::uint8_t> body(body_);
  if (readKey_) {
    // A frame that does not open is not the peer's, or was changed, left out
    // or repeated on the way: whatever follows cannot be trusted either.
    if (!OpenFrame(*readKey_, received_, body_)) return Fail(CloseReason::Damaged);
    ++received_;
    body = body.first(body.size() - kTagBytes);
  }
  const std::uint8_t type = body[0];
  if (type < 1 || type > kLastFrameType) return Fail(CloseReason::Broken);
  // Pings spend from the allowance too, as this comes before they are sorted out.
  if (settled_ && !TakeToken()) return Fail(CloseReason::Flooded);
  if (static_cast<FrameType>(type) == FrameType::Ping) {
    // Before the handshake is over nobody pings: that is no progress.
    if (!settled_) return Fail(CloseReason::Broken);
    lastHeard_ = Clock::now();
    return;
  }
  lastHeard_ = Clock::now();
  // Keep ourselves alive through the handler, which may close us, and the
  // handler too, which may hand us to another owner.
  auto self = shared_from_this();
  // Moved out so that Hand can set a new handler while this one runs; it is put back only if none
  // was set.
  FrameFn handler = std::exchange(onFrame_, nullptr);
  handler(static_cast<FrameType>(type), body.subspan(1));
  if (!onFrame_) onFrame_ = std::move(handler);
}

bool Connection::TakeToken() {
  if (limits_.framesPerSecond <= 0) return true;
  const auto now = Clock::now();
  const double rate = limits_.framesPerSecond;
  // At 10 frames a second, a burst of 20 may pass at once, and half a second of quiet earns back
  // 5.
  tokens_ = std::min(2.0 * rate,
                     tokens_ + rate * std::chrono::duration<double>(now - lastToken_).count());
  lastToken_ = now;
  if (tokens_ < 1.0) return false;
  tokens_ -= 1.0;
  return true;
}

void Connection::HandshakeDeadline() {
  timer_.expires_after(limits_.handshake);
  auto self = shared_from_this();
  timer_.async_wait([self](const asio::error_code& ec) {
    // A wait that had already expired when Settle cancelled the timer still arrives without an
    // error, so settled_ is checked as well.
    if (ec || !self->open_ || self->settled_) return;
    self->Fail(CloseReason::Silent);
  });
}

void Connection::Heartbeat() {
  // A silence limit of 5 s gives a tick of 1 s; from 10 s up the tick stays at 2 s. Several pings
  // thus fit into one silence period.
  const auto tick =
      std::min<std::chrono::milliseconds>(limits_.silence / 5, std::chrono::seconds(2));
  timer_.expires_after(tick);
  auto self = shared_from_this();
  timer_.async_wait([self, tick](const asio::error_code& ec) {
    if (ec || !self->open_) return;
    const auto now = Clock::now();
    if (now - self->lastHeard_ > self->limits_.silence) return self->Fail(CloseReason::Silent);
    if (now - self->lastSent_ >= tick) self->Send(FrameType::Ping, {});
    self->Heartbeat();
  });
}

// Send runs inside the owner's code, so the close notice is posted rather than called from there.
// Until it runs, failing_ makes Send drop further frames.
void Connection::FailLater(CloseReason why) {
  failing_ = true;
  out_.clear();
  queued_ = 0;
  auto self = shared_from_this();
  asio::post(socket_.get_executor(), [self, why] { self->Fail(why); });
}

void Connection::Fail(CloseReason why) {
  if (!open_) return;
  // Already on the way out: whatever else fails, close.
  if (closeAfterWrite_) return Close();
  // Taken out before closing, because Close clears onClosed_ and SendAndClose sets detached_. The
  // owner is told last, and once.
  auto closed = std::move(onClosed_);
  const bool tell = closed && !detached_;
  // Only a bad frame earns a last word; for the other reasons the socket closes at once.
  if (lastWord_ && (why == CloseReason::Broken || why == CloseReason::Damaged)) {
    const auto word = std::move(*lastWord_);
    lastWord_.reset();
    SendAndClose(word.first, word.second);
  } else {
    Close();
  }
  if (tell) closed(why);
}

void Connection::Close() {
  if (!open_) return;
  // Cleared first, so that handlers of the operations cancelled below find the connection closed
  // and Fail does nothing more.
  open_ = false;
  // onFrame_ stays: this may run inside it. Nothing calls it once closed.
  onClosed_ = nullptr;
  out_.clear();
  queued_ = 0;
  asio::error_code ec;
  timer_.cancel();
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  socket_.close(ec);
}

}  // namespace kelvaro::net

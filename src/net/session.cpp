#include <future>

#include "files/settings.h"
#include "net/session_impl.h"

namespace kelvaro::net {

std::string RefusalText(Refusal r) {
  switch (r) {
    case Refusal::Full:
      return "The game is full.";
    case Refusal::Started:
      return "The game has already started.";
    case Refusal::Version:
      return "That game runs another version of Kelvaro.";
    case Refusal::Password:
      return "The password is not right.";
    case Refusal::ConnectFailed:
      return "The connection failed: no game answers at that address.";
    case Refusal::TimedOut:
      return "The connection timed out.";
    case Refusal::Closed:
      return "The host closed the connection.";
    case Refusal::Damaged:
      return "The connection failed: a message did not arrive intact.";
    case Refusal::OtherGame:
      return "Another game answers at that address now: look at the list again.";
    case Refusal::SeatKey:
      return "That seat belongs to another player.";
    case Refusal::Over:
      return "That game is over.";
    case Refusal::NotAllowed:
      return "The host did not give you the seat back.";
  }
  return "The connection failed.";
}

void WriteRoster(ByteWriter& w, const Roster& r) {
  w.Str(r.sessionName);
  w.U8(static_cast<std::uint8_t>(r.playerCount));
  w.U32(static_cast<std::uint32_t>(r.startMoney));
  w.U8(static_cast<std::uint8_t>((r.begun ? 1 : 0) | (r.saved ? 2 : 0)));
  w.U8(static_cast<std::uint8_t>(r.players.size()));
  for (const RosterEntry& p : r.players) {
    w.Str(p.name);
    w.U8(static_cast<std::uint8_t>(p.ship));
    w.U8(static_cast<std::uint8_t>((p.started ? 1 : 0) | (p.out ? 2 : 0)));
    if (r.saved) w.Str(p.player);
  }
}

std::optional<Roster> ReadRoster(ByteReader& in) {
  Roster r;
  r.sessionName = in.Str(kMaxNameLength);
  r.playerCount = in.U8();
  r.startMoney = static_cast<std::int32_t>(in.U32());
  // The start money every player is given: what the settings allow, so no
  // game begins beyond the bounds a game keeps.
  if (r.startMoney < kMinStartMoney || r.startMoney > kMaxStartMoney) return std::nullopt;
  const int flags = in.U8();
  const int n = in.U8();
  if (!in.Ok() || r.playerCount < 2 || r.playerCount > 4 || n < 1 || n > r.playerCount ||
      flags > 3) {
    return std::nullopt;
  }
  r.begun = (flags & 1) != 0;
  r.saved = (flags & 2) != 0;
  // A saved game shows all its seats at once.
  if (r.saved && n != r.playerCount) return std::nullopt;
  for (int i = 1; i <= n; ++i) {
    RosterEntry e{i, in.Str(kMaxNameLength), in.U8(), false};
    const int seat = in.U8();
    if (r.saved) e.player = in.Str(kMaxNameLength);
    if (!in.Ok() || e.ship < 1 || e.ship > kShips || seat > 3) return std::nullopt;
    e.started = (seat & 1) != 0;
    e.out = (seat & 2) != 0;
    // Ships are unique in a new game; a saved game's are what they were.
    for (const RosterEntry& other : r.players) {
      if (!r.saved && other.ship == e.ship) return std::nullopt;
    }
    if (!r.saved && e.out) return std::nullopt;
    r.players.push_back(std::move(e));
  }
  if (r.begun && static_cast<int>(r.players.size()) != r.playerCount) return std::nullopt;
  return r;
}

SessionBase::SessionBase(WakeFn wake) : wake_(std::move(wake)) {
  InitCrypto();
  work_.emplace(io_.get_executor());
}

SessionBase::~SessionBase() {
  // Derived classes call Close() in their destructors; this is the last guard.
  if (thread_.joinable()) {
    work_.reset();
    io_.stop();
    thread_.join();
  }
}

void SessionBase::RunThread() {
  ranOut_ = ranOutPromise_.get_future();
  thread_ = std::thread([this] {
    for (;;) {
      try {
        io_.run();
        ranOutPromise_.set_value();
        return;
      } catch (const std::exception&) {
        // A handler's fault must not end the session's thread silently;
        // carry on with the next handler.
      }
    }
  });
}

void SessionBase::Close() {
  if (closed_.exchange(true)) return;
  if (!thread_.joinable()) return;
  std::promise<void> done;
  auto finished = done.get_future();
  asio::post(io_, [this, &done] {
    Shutdown();
    done.set_value();
  });
  finished.wait_for(std::chrono::seconds(5));
  // A goodbye still being written gets a moment to go out (the thread runs
  // out as soon as it has; a busy machine may take a while to get to it).
  work_.reset();
  ranOut_.wait_for(std::chrono::seconds(2));
  io_.stop();
  thread_.join();
}

namespace {

// What an event holds in memory, near enough: itself and its texts.
std::size_t EventBytes(const SessionEvent& e) {
  std::size_t n = sizeof e + e.text.capacity() + e.state.capacity() +
                  e.renumbered.capacity() * sizeof(int) + e.roster.sessionName.capacity();
  for (const RosterEntry& p : e.roster.players) {
    n += sizeof p + p.name.capacity() + p.player.capacity();
  }
  return n;
}

}  // namespace

void SessionBase::Drop() {
  quiet_ = true;
  Close();
}

void SessionBase::Push(SessionEvent e) {
  {
    std::lock_guard lock(mutex_);
    queueBytes_ += EventBytes(e);
    queue_.push_back(std::move(e));
  }
  cv_.notify_all();
  if (wake_) wake_();
}

std::size_t SessionBase::Waiting() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::size_t SessionBase::WaitingBytes() {
  std::lock_guard lock(mutex_);
  return queueBytes_;
}

std::vector<SessionEvent> SessionBase::Poll() {
  std::deque<SessionEvent> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(queue_);
    queueBytes_ = 0;
  }
  std::vector<SessionEvent> out;
  out.reserve(taken.size());
  for (SessionEvent& e : taken) {
    switch (e.kind) {
      case SessionEvent::Kind::Joined:
      case SessionEvent::Kind::RosterChanged:
      case SessionEvent::Kind::Begun:
        localSlot_ = e.slot;
        roster_ = e.roster;
        started_ = e.roster.begun;
        break;
      case SessionEvent::Kind::PeerLeft:
        if (started_) gone_.insert(e.slot);
        lost_.erase(e.slot);
        break;
      case SessionEvent::Kind::SeatLost:
        lost_.insert(e.slot);
        break;
      case SessionEvent::Kind::SeatBack:
        lost_.erase(e.slot);
        break;
      default:
        break;
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool SessionBase::WaitForEvent(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
}

}  // namespace kelvaro::net

// The host's session, put together from its parts: the door (doorkeeper.h:
// listening, each connection's handshake), the seats (seats.h: who sits
// where, the lobby's rules) and the relay (relay.h: the seated joiners'
// connections and the order they are sent). It answers searches beside them
// and turns what happens into the events its game polls.
#include <algorithm>
#include <list>
#include <map>
#include <random>

#include "net/discovery.h"
#include "net/doorkeeper.h"
#include "net/relay.h"
#include "net/seats.h"
#include "net/session_impl.h"

namespace kelvaro::net {
namespace {

using asio::ip::udp;

// One socket answering searches, with its own buffer.
struct Answerer {
  explicit Answerer(asio::io_context& io) : socket(io) {}
  udp::socket socket;
  std::array<std::uint8_t, 512> buffer{};
  udp::endpoint from;
};

std::vector<std::uint8_t> RefusalPayload(Refusal r) {
  return {static_cast<std::uint8_t>(r)};
}

DoorOptions DoorOf(const HostOptions& o, std::uint64_t game) {
  DoorOptions d;
  d.port = o.port;
  d.bindAddress = o.bindAddress;
  d.version = o.version;
  d.limits.silence = o.silenceLimit;
  d.limits.handshake = o.handshakeLimit;
  d.limits.framesPerSecond = o.commandsPerSecond;
  d.game = game;
  return d;
}

class HostSession final : public SessionBase {
 public:
  HostSession(HostOptions o, WakeFn wake)
      : SessionBase(std::move(wake)),
        o_(std::move(o)),
        seats_(o_.sessionName, o_.playerName, o_.playerCount, o_.startMoney, o_.savedSeats),
        relay_(RelayCalls{
            .request = [this](int slot, std::string text) { OnRequest(slot, std::move(text)); },
            .start = [this](int slot) { Started(slot); },
            .ship = [this](int slot, int step) { Step(slot, step); },
            .askState =
                [this](int slot) { Push({.kind = SessionEvent::Kind::StateAsked, .slot = slot}); },
            .closed = [this](int slot) { OnClosed(slot); },
            .bye = [this](int slot) { GiveUp(slot); },
        }) {
    const int count = seats_.roster().playerCount;
    if (count < 2 || count > 4) throw NetError("a game has 2 to 4 players");
    o_.sessionName = seats_.roster().sessionName;
    o_.playerName = seats_.NameOf(1);
    door_.emplace(
        io_, DoorOf(o_, gameId_), std::exchange(o_.password, {}),
        [this]() -> std::optional<Refusal> {
          // After the start a joiner may still take a seat back: the seats
          // decide once he has proved the password and said who he is.
          if (seats_.Ended()) return Refusal::Over;
          if (!started_ && seats_.Full()) return Refusal::Full;
          return std::nullopt;
        },
        [this](Newcomer n) { Seat(std::move(n)); });
    for (const auto& a : door_->Addresses()) ListenForSearches(a);
    for (auto& u : udp_) Answer(u);
    SessionEvent joined{.kind = SessionEvent::Kind::Joined, .slot = 1};
    joined.roster = seats_.roster();
    Push(std::move(joined));
    RunThread();
  }
  ~HostSession() override { Close(); }

  // The host's own commands go to its game's order, never through here.
  void Send(std::string_view) override {}
  void Order(int slot, std::string_view text, std::optional<std::uint64_t> stateHash) override {
    if (text.size() > kMaxCommandText || slot < 1 || slot > 4) return;
    asio::post(io_, [this, slot, t = std::string(text), stateHash] {
      if (!closing_) relay_.Ordered(slot, t, stateHash);
    });
  }
  void SendState(int slot, std::vector<std::uint8_t> state) override {
    if (state.size() > kMaxStateBytes) return;
    asio::post(io_, [this, slot, state = std::move(state)] {
      if (!closing_) relay_.State(slot, state);
    });
  }
  void AskState() override {}
  void Answered(int slot) override {
    asio::post(io_, [this, slot] {
      if (!closing_) relay_.Done(slot);
    });
  }
  void PressStart() override {
    asio::post(io_, [this] { Started(1); });
  }
  void PickShip(int step) override {
    asio::post(io_, [this, step] { Step(1, step); });
  }
  void AllowSeat(int slot, bool allow) override {
    asio::post(io_, [this, slot, allow] { Allowed(slot, allow); });
  }
  void RemoveSeat(int slot) override {
    asio::post(io_, [this, slot] {
      if (started_ && seats_.PresenceOf(slot) != Presence::Gone) GiveUp(slot);
    });
  }
  void EndGame() override {
    asio::post(io_, [this] {
      if (closing_ || seats_.Ended()) return;
      seats_.End();
      relay_.ToAll(FrameType::Over, {});
      for (auto& [slot, asking] : asking_)
        asking.conn->SendAndClose(FrameType::Refuse, RefusalPayload(Refusal::Over));
      asking_.clear();
    });
  }
  bool IsHost() const override { return true; }
  std::uint16_t Port() const override { return door_->Port(); }

 private:
  void ListenForSearches(const asio::ip::address& where) {
    auto& u = udp_.emplace_back(io_).socket;
    udp::endpoint uep(where, door_->Port());
    asio::error_code ec;
    u.open(uep.protocol(), ec);
    if (!ec && uep.address().is_v6()) u.set_option(asio::ip::v6_only(true), ec);
    if (!ec) u.bind(uep, ec);
    if (ec) udp_.pop_back();  // no searching on this one; joining by address still works
  }

  void Answer(Answerer& a) {
    a.socket.async_receive_from(
        asio::buffer(a.buffer), a.from, [this, &a](const asio::error_code& ec, std::size_t n) {
          auto& u = a.socket;
          if (ec == asio::error::operation_aborted || !u.is_open()) return;
          if (!ec && IsQuery(std::span(a.buffer.data(), n))) {
            SessionInfo info;
            info.port = door_->Port();
            info.sessionName = o_.sessionName;
            info.hostName = o_.playerName;
            info.playerCount = seats_.roster().playerCount;
            info.joined = seats_.SeatedCount();
            info.password = door_->HasPassword();
            info.started = started_;
            info.version = o_.version;
            info.gameId = gameId_;
            // After the start, the seats waiting for their player.
            info.freeSeats = seats_.LostNames();
            auto answer = std::make_shared<std::vector<std::uint8_t>>(EncodeAnswer(info));
            u.async_send_to(asio::buffer(*answer), a.from,
                            [answer](const asio::error_code&, std::size_t) {});
          }
          Answer(a);
        });
  }

  // A joiner came through the door. Before the start he sits down, is
  // welcomed with the roster and his seat's key, and the others hear of him.
  // After it, only a seat's own player takes it back: with its key, or by
  // its name when the host's player allows.
  void Seat(Newcomer n) {
    if (started_) return Rejoin(std::move(n));
    const int slot = seats_.Sit(n.name);
    if (slot == 0) {
      n.conn->SendAndClose(FrameType::Refuse, RefusalPayload(Refusal::Full));
      return;
    }
    seats_.SetKey(slot, NewKey());
    relay_.Add(n.conn, slot);
    Welcome(slot, false);
    SendRoster(seats_.Unchanged(), slot);
  }

  static SeatKey NewKey() {
    SeatKey key{};
    RandomBytes(key);
    return key;
  }

  void Welcome(int slot, bool rejoined) {
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(slot));
    w.U32(relay_.Seq());
    WriteRoster(w, seats_.roster());
    w.Raw(*seats_.KeyOf(slot));
    w.U8(rejoined ? 1 : 0);
    relay_.To(slot, FrameType::Welcome, w.bytes);
  }

  void Rejoin(Newcomer n) {
    using K = SeatAnswer::Kind;
    const SeatAnswer a = seats_.Rejoin(n.name, n.key);
    switch (a.kind) {
      case K::Back:
        return TakeBack(std::move(n.conn), a.slot);
      case K::Ask:
        return Ask(std::move(n), a.slot);
      case K::WrongKey:
        return n.conn->SendAndClose(FrameType::Refuse, RefusalPayload(Refusal::SeatKey));
      case K::Over:
        return n.conn->SendAndClose(FrameType::Refuse, RefusalPayload(Refusal::Over));
      case K::Started:
        return n.conn->SendAndClose(FrameType::Refuse, RefusalPayload(Refusal::Started));
    }
  }

  // The seat's own player is back: a connection the host still holds for it
  // (one that failed unnoticed) gives way; he goes on from the host's game.
  void TakeBack(std::shared_ptr<Connection> conn, int slot) {
    const bool wasLost = seats_.PresenceOf(slot) == Presence::Lost;
    relay_.Forget(slot);
    seats_.Return(slot);
    lostTimers_.erase(slot);
    relay_.Add(std::move(conn), slot, true);
    Welcome(slot, true);
    const std::string name = seats_.NameOf(slot);
    if (wasLost) {
      ByteWriter w;
      w.U8(static_cast<std::uint8_t>(slot));
      w.Str(name);
      relay_.ToAll(FrameType::Back, w.bytes, slot);
    }
    // The host's game sends him its state (and, when the computer played his
    // seat, gives it back to him).
    Push({.kind = SessionEvent::Kind::SeatBack, .slot = slot, .text = name});
  }

  // Somebody with the password and a lost seat's name but not its key: the
  // host's player decides, within a bound; one asking at a time per seat.
  struct Asking {
    std::shared_ptr<Connection> conn;
    std::unique_ptr<asio::steady_timer> timer;
  };
  void Ask(Newcomer n, int slot) {
    if (auto old = asking_.find(slot); old != asking_.end()) {
      old->second.conn->SendAndClose(FrameType::Refuse, RefusalPayload(Refusal::NotAllowed));
      asking_.erase(old);
    }
    Asking& a = asking_[slot];
    a.conn = std::move(n.conn);
    Connection* c = a.conn.get();
    auto forget = [this, slot, c] {
      auto it = asking_.find(slot);
      if (it != asking_.end() && it->second.conn.get() == c) asking_.erase(it);
    };
    // While it waits it has nothing to say.
    a.conn->Hand(
        [this, slot, c, forget](FrameType, std::span<const std::uint8_t>) {
          c->Close();
          forget();
        },
        [forget](CloseReason) { forget(); });
    a.timer = std::make_unique<asio::steady_timer>(io_, o_.allowWait);
    a.timer->async_wait([this, slot, c](const asio::error_code& ec) {
      if (!ec) Answer(slot, c, false);
    });
    Push({.kind = SessionEvent::Kind::SeatAsked, .slot = slot, .text = n.name});
  }

  void Allowed(int slot, bool allow) {
    auto it = asking_.find(slot);
    if (it != asking_.end()) Answer(slot, it->second.conn.get(), allow);
  }

  void Answer(int slot, Connection* c, bool allow) {
    auto it = asking_.find(slot);
    if (it == asking_.end() || it->second.conn.get() != c || closing_) return;
    std::shared_ptr<Connection> conn = std::move(it->second.conn);
    asking_.erase(it);
    if (!allow || seats_.PresenceOf(slot) != Presence::Lost || seats_.Ended()) {
      return conn->SendAndClose(FrameType::Refuse, RefusalPayload(Refusal::NotAllowed));
    }
    // The old key may be in other hands: the seat gets a new one.
    seats_.SetKey(slot, NewKey());
    TakeBack(std::move(conn), slot);
  }

  void OnRequest(int slot, std::string text) {
    Push({.kind = SessionEvent::Kind::Request, .slot = slot, .text = std::move(text)});
  }

  // A seat pressed Start, once: when every seat is taken and started, the
  // game begins and nobody joins any more.
  void Started(int slot) {
    if (closing_ || !seats_.PressStart(slot)) return;
    started_ = seats_.Begun();
    SendRoster(seats_.Unchanged(), 0);
    if (!started_) return;
    SessionEvent e{.kind = SessionEvent::Kind::Begun, .slot = 1};
    e.roster = seats_.roster();
    Push(std::move(e));
  }

  // The lobby's arrows: the next free ship, or in a saved game the next
  // free seat.
  void Step(int slot, int step) {
    if (closing_) return;
    if (auto renumbered = seats_.Step(slot, step)) {
      relay_.Renumber(*renumbered);
      SendRoster(*renumbered, 0);
    }
  }

  // Tells every seated player but the one in `except` the new roster, and
  // this instance.
  void SendRoster(const std::vector<int>& renumbered, int except) {
    ByteWriter w;
    WriteRoster(w, seats_.roster());
    w.U8(static_cast<std::uint8_t>(renumbered.size()));
    for (int s : renumbered) w.U8(static_cast<std::uint8_t>(s));
    relay_.ToAll(FrameType::Roster, w.bytes, except);
    SessionEvent e{.kind = SessionEvent::Kind::RosterChanged, .slot = 1};
    e.renumbered = renumbered;
    e.roster = seats_.roster();
    Push(std::move(e));
  }

  // After the start a lost connection keeps its seat: the others hear of it,
  // and the game waits for him (then the computer plays his seat). Before
  // it, or once the game is over, he has left.
  void OnClosed(int slot) {
    if (slot == 0 || closing_) return;
    if (started_ && !seats_.Ended() && seats_.PresenceOf(slot) == Presence::Here) {
      return Lose(slot);
    }
    Left(slot);
  }

  void Lose(int slot) {
    seats_.Lose(slot);
    const std::string name = seats_.NameOf(slot);
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(slot));
    w.Str(name);
    w.U32(static_cast<std::uint32_t>(o_.lostWait.count()));
    relay_.ToAll(FrameType::Lost, w.bytes);
    SessionEvent e{.kind = SessionEvent::Kind::SeatLost, .slot = slot, .text = name};
    e.wait = o_.lostWait;
    Push(std::move(e));
    auto& timer = lostTimers_[slot];
    timer = std::make_unique<asio::steady_timer>(io_, o_.lostWait);
    timer->async_wait([this, slot](const asio::error_code& ec) {
      if (ec || closing_ || seats_.PresenceOf(slot) != Presence::Lost) return;
      Push({.kind = SessionEvent::Kind::LostWaitOver, .slot = slot, .text = seats_.NameOf(slot)});
    });
  }

  // He leaves on purpose, or the host removes him: the seat is nobody's.
  void GiveUp(int slot) {
    relay_.Forget(slot);
    lostTimers_.erase(slot);
    if (started_) seats_.GiveUp(slot);
    Left(slot);
  }

  void Left(int slot) {
    const std::string name = seats_.NameOf(slot);
    Push({.kind = SessionEvent::Kind::PeerLeft, .slot = slot, .text = name});
    if (!started_) {
      if (auto renumbered = seats_.LeaveLobby(slot)) {
        relay_.Renumber(*renumbered);
        SendRoster(*renumbered, 0);
      }
      return;
    }
    // After the start the slot stays taken; the others hear of it, and the
    // host's game orders what follows.
    ioGone_.insert(slot);
    seats_.GiveUp(slot);
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(slot));
    w.Str(name);
    relay_.ToAll(FrameType::Left, w.bytes);
  }

  void Shutdown() override {
    closing_ = true;
    asio::error_code ec;
    door_->Close();
    for (auto& u : udp_) u.socket.close(ec);
    lostTimers_.clear();
    for (auto& [slot, a] : asking_) a.conn->Close();
    asking_.clear();
    // The host leaves on purpose: every joiner hears so.
    relay_.Close(!quiet_);
  }

  HostOptions o_;
  // Tells this game's answers apart from another's at the same address, and
  // a joiner finds its seat key by it.
  const std::uint64_t gameId_ = [] {
    std::random_device r;
    return (static_cast<std::uint64_t>(r()) << 32) | r();
  }();
  Seats seats_;
  Relay relay_;
  std::optional<Doorkeeper> door_;
  std::list<Answerer> udp_;
  bool started_ = false;
  bool closing_ = false;
  std::map<int, std::unique_ptr<asio::steady_timer>> lostTimers_;
  std::map<int, Asking> asking_;
};

}  // namespace

std::unique_ptr<Session> Session::Host(HostOptions options, WakeFn wake) {
  return std::make_unique<HostSession>(std::move(options), std::move(wake));
}

}  // namespace kelvaro::net

// The host's session, put together from its parts: the door (doorkeeper.h:
// listening, each connection's handshake), the seats (seats.h: who sits
// where, the lobby's rules) and the relay (relay.h: the seated joiners'
// connections and the order they are sent). It answers searches beside them
// and turns what happens into the events its game polls.
#include <algorithm>
#include <list>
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

DoorOptions DoorOf(const HostOptions& o) {
  DoorOptions d;
  d.port = o.port;
  d.bindAddress = o.bindAddress;
  d.version = o.version;
  d.limits.silence = o.silenceLimit;
  d.limits.handshake = o.handshakeLimit;
  d.limits.framesPerSecond = o.commandsPerSecond;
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
        }) {
    const int count = seats_.roster().playerCount;
    if (count < 2 || count > 4) throw NetError("a game has 2 to 4 players");
    o_.sessionName = seats_.roster().sessionName;
    o_.playerName = seats_.NameOf(1);
    door_.emplace(
        io_, DoorOf(o_), std::exchange(o_.password, {}),
        [this]() -> std::optional<Refusal> {
          if (started_) return Refusal::Started;
          if (seats_.Full()) return Refusal::Full;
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
            // No free seats to offer: a seat left after the start is given up.
            auto answer = std::make_shared<std::vector<std::uint8_t>>(EncodeAnswer(info));
            u.async_send_to(asio::buffer(*answer), a.from,
                            [answer](const asio::error_code&, std::size_t) {});
          }
          Answer(a);
        });
  }

  // A joiner came through the door: he sits down, is welcomed with the
  // roster, and the others hear of him.
  void Seat(Newcomer n) {
    const int slot = seats_.Sit(n.name);
    if (slot == 0) {
      n.conn->SendAndClose(FrameType::Refuse,
                           std::vector<std::uint8_t>{static_cast<std::uint8_t>(
                               seats_.Begun() ? Refusal::Started : Refusal::Full)});
      return;
    }
    relay_.Add(n.conn, slot);
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(slot));
    w.U32(relay_.Seq());
    WriteRoster(w, seats_.roster());
    relay_.To(slot, FrameType::Welcome, w.bytes);
    SendRoster(seats_.Unchanged(), slot);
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

  void OnClosed(int slot) {
    if (slot == 0 || closing_) return;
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
    relay_.Close();
  }

  HostOptions o_;
  Seats seats_;
  Relay relay_;
  std::optional<Doorkeeper> door_;
  std::list<Answerer> udp_;
  bool started_ = false;
  bool closing_ = false;
  // Tells this game's answers apart from another's at the same address.
  const std::uint64_t gameId_ = [] {
    std::random_device r;
    return (static_cast<std::uint64_t>(r()) << 32) | r();
  }();
};

}  // namespace

std::unique_ptr<Session> Session::Host(HostOptions options, WakeFn wake) {
  return std::make_unique<HostSession>(std::move(options), std::move(wake));
}

}  // namespace kelvaro::net

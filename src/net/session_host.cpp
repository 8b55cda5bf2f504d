// The host's session: listens for joiners, answers searches, checks versions
// and passwords (handshake.h), keeps the roster (names told apart, ships
// unique, who pressed Start), hands its game the joiners' requests and sends
// every joiner the commands its game ordered, numbered.
#include <algorithm>
#include <list>
#include <random>

#include "core/utf8.h"
#include "net/admission.h"
#include "net/discovery.h"
#include "net/handshake.h"
#include "net/names.h"
#include "net/session_impl.h"

namespace kelvaro::net {
namespace {

using asio::ip::tcp;
using asio::ip::udp;

// Where a connection is in its handshake.
enum class Stage {
  Hello,    // waits for the joiner's hello
  Waiting,  // after wrong passwords from its address: our answer waits
  Auth,     // waits for the joiner's share and proof
  Join,     // keys agreed: waits for the joiner's name (sealed)
  Seated,
};

struct Peer {
  std::shared_ptr<Connection> conn;
  std::string address;   // AddressKey
  bool stranger = true;  // still in its handshake
  Stage stage = Stage::Hello;
  std::string name;
  int slot = 0;  // 0 until admitted
  Transcript transcript;
  std::optional<KeyExchange> exchange;
  std::unique_ptr<asio::steady_timer> wait;
  bool askedState = false;  // its ask for the shared game is not yet answered
};

// A listening socket. After an error (out of file handles) it waits before
// accepting again, longer each time: at once, the error would come back at
// once, and the thread would spin.
struct Listener {
  explicit Listener(tcp::acceptor a) : acceptor(std::move(a)), retry(acceptor.get_executor()) {}
  tcp::acceptor acceptor;
  asio::steady_timer retry;
  std::chrono::milliseconds backOff{0};
};
constexpr std::chrono::milliseconds kFirstBackOff{10};
constexpr std::chrono::milliseconds kMaxBackOff{1000};

// One socket answering searches, with its own buffer.
struct Answerer {
  explicit Answerer(asio::io_context& io) : socket(io) {}
  udp::socket socket;
  std::array<std::uint8_t, 512> buffer{};
  udp::endpoint from;
};

// A name that is nothing once cleaned.
constexpr const char* kNoName = "Player";

class HostSession final : public SessionBase {
 public:
  HostSession(HostOptions o, WakeFn wake) : SessionBase(std::move(wake)), o_(std::move(o)) {
    if (!o_.savedSeats.empty()) o_.playerCount = static_cast<int>(o_.savedSeats.size());
    if (o_.playerCount < 2 || o_.playerCount > 4) throw NetError("a game has 2 to 4 players");
    o_.sessionName =
        std::string(CutText(CleanName(o_.sessionName), kMaxNameLength, kMaxNameLength));
    o_.playerName = std::string(CutText(CleanName(o_.playerName), kPlayerNameMax, kPlayerNameMax));
    if (o_.playerName.empty()) o_.playerName = kNoName;
    if (!o_.password.empty()) {
      RandomBytes(salt_);
      if (!DeriveKey(o_.password, salt_, passwordKey_))
        throw NetError("not enough memory for the password");
      hasPassword_ = true;
    }
    // The password itself is kept nowhere.
    Wipe(std::span(reinterpret_cast<std::uint8_t*>(o_.password.data()), o_.password.size()));
    o_.password.clear();
    Listen();
    roster_.sessionName = o_.sessionName;
    roster_.playerCount = o_.playerCount;
    roster_.startMoney = o_.startMoney;
    if (o_.savedSeats.empty()) {
      roster_.players.push_back({1, o_.playerName, 1, false});
    } else {
      // The saved game's seats, all shown at once; the host sits in the first.
      roster_.saved = true;
      for (const SavedSeat& seat : o_.savedSeats) {
        RosterEntry e;
        e.slot = static_cast<int>(roster_.players.size()) + 1;
        e.name = std::string(CutText(seat.name, kPlayerNameMax, kPlayerNameMax));
        e.ship = std::clamp(seat.ship, 1, kShips);
        e.out = seat.out;
        roster_.players.push_back(std::move(e));
      }
      roster_.players[0].player = o_.playerName;
    }
    SessionEvent joined{.kind = SessionEvent::Kind::Joined, .slot = 1};
    joined.roster = roster_;
    Push(std::move(joined));
    RunThread();
  }
  ~HostSession() override {
    Close();
    Wipe(passwordKey_);
  }

  // The host's own commands go to its game's order, never through here.
  void Send(std::string_view) override {}
  void Order(int slot, std::string_view text, std::optional<std::uint64_t> stateHash) override {
    if (text.size() > kMaxCommandText || slot < 1 || slot > 4) return;
    asio::post(io_,
               [this, slot, t = std::string(text), stateHash] { SendOrdered(slot, t, stateHash); });
  }
  void SendState(int slot, std::vector<std::uint8_t> state) override {
    if (state.size() > kMaxStateBytes) return;
    asio::post(io_, [this, slot, state = std::move(state)] {
      if (closing_) return;
      ByteWriter w;
      w.U32(seq_);
      w.Bytes(state);
      for (Peer& q : peers_) {
        if (q.slot == 0 || (slot != 0 && q.slot != slot)) continue;
        q.conn->Send(FrameType::State, w.bytes);
        q.askedState = false;
      }
    });
  }
  void AskState() override {}
  void Answered(int slot) override {
    asio::post(io_, [this, slot] {
      for (Peer& q : peers_) {
        if (q.slot == slot && slot != 0 && !closing_) q.conn->Send(FrameType::Done, {});
      }
    });
  }
  void PressStart() override {
    asio::post(io_, [this] { Started(1); });
  }
  void PickShip(int step) override {
    asio::post(io_, [this, step] { NextShip(1, step); });
  }
  bool IsHost() const override { return true; }
  std::uint16_t Port() const override { return port_; }

 private:
  void Listen() {
    std::vector<tcp::endpoint> where;
    if (o_.bindAddress.empty()) {
      where = {tcp::endpoint(tcp::v4(), o_.port), tcp::endpoint(tcp::v6(), o_.port)};
    } else {
      asio::error_code ec;
      const auto a = asio::ip::make_address(o_.bindAddress, ec);
      if (ec) throw NetError("not an address to listen on: " + o_.bindAddress);
      where = {tcp::endpoint(a, o_.port)};
    }
    for (std::size_t i = 0; i < where.size(); ++i) {
      tcp::endpoint ep = where[i];
      if (port_ != 0) ep.port(port_);
      asio::error_code ec;
      tcp::acceptor acc(io_);
      acc.open(ep.protocol(), ec);
      if (!ec && ep.address().is_v6()) acc.set_option(asio::ip::v6_only(true), ec);
      if (!ec) acc.set_option(tcp::acceptor::reuse_address(true), ec);
      if (!ec) acc.bind(ep, ec);
      if (!ec) acc.listen(asio::socket_base::max_listen_connections, ec);
      if (ec) {
        // IPv6 may be missing on this computer; IPv4 may not.
        if (i == 0)
          throw NetError("cannot listen on port " + std::to_string(ep.port()) + ": " +
                         ec.message());
        continue;
      }
      port_ = acc.local_endpoint().port();
      listeners_.emplace_back(std::move(acc));
      auto& u = udp_.emplace_back(io_).socket;
      udp::endpoint uep(ep.address(), port_);
      u.open(uep.protocol(), ec);
      if (!ec && uep.address().is_v6()) u.set_option(asio::ip::v6_only(true), ec);
      if (!ec) u.bind(uep, ec);
      if (ec) udp_.pop_back();  // no searching on this one; joining by address still works
    }
    for (auto& l : listeners_) Accept(l);
    for (auto& u : udp_) Answer(u);
  }

  void Accept(Listener& l) {
    l.acceptor.async_accept([this, &l](const asio::error_code& ec, tcp::socket s) {
      if (ec == asio::error::operation_aborted || !l.acceptor.is_open()) return;
      if (ec) {
        l.backOff = std::clamp(2 * l.backOff, kFirstBackOff, kMaxBackOff);
        l.retry.expires_after(l.backOff);
        l.retry.async_wait([this, &l](const asio::error_code& ec) {
          if (!ec && l.acceptor.is_open()) Accept(l);
        });
        return;
      }
      l.backOff = {};
      Admit(std::move(s));
      Accept(l);
    });
  }

  void Answer(Answerer& a) {
    a.socket.async_receive_from(
        asio::buffer(a.buffer), a.from, [this, &a](const asio::error_code& ec, std::size_t n) {
          auto& u = a.socket;
          if (ec == asio::error::operation_aborted || !u.is_open()) return;
          if (!ec && IsQuery(std::span(a.buffer.data(), n))) {
            SessionInfo info;
            info.port = port_;
            info.sessionName = o_.sessionName;
            info.hostName = o_.playerName;
            info.playerCount = o_.playerCount;
            info.joined = SeatedCount();
            info.password = hasPassword_;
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

  void Admit(tcp::socket s) {
    asio::error_code ec;
    const auto from = s.remote_endpoint(ec);
    if (ec) return;
    std::string address = AddressKey(from.address());
    // Too many handshakes under way: this one is closed at once.
    if (closing_ || !admission_.Enter(address)) return;
    ConnectionLimits limits;
    limits.silence = o_.silenceLimit;
    limits.handshake = o_.handshakeLimit;
    limits.framesPerSecond = o_.commandsPerSecond;
    auto conn = std::make_shared<Connection>(std::move(s), limits);
    auto it = peers_.insert(peers_.end(), Peer{.conn = conn, .address = std::move(address)});
    Peer* p = &*it;
    // A stranger whose frames break the handshake is told so.
    conn->SetLastWord(std::make_pair(FrameType::Refuse, RefusalPayload(Refusal::Damaged)));
    conn->Start([this, p](FrameType t, std::span<const std::uint8_t> b) { OnFrame(*p, t, b); },
                [this, p](CloseReason) { OnClosed(*p); });
  }

  static std::vector<std::uint8_t> RefusalPayload(Refusal r) {
    return {static_cast<std::uint8_t>(r)};
  }

  void Refuse(Peer& p, Refusal r) {
    p.conn->SendAndClose(FrameType::Refuse, RefusalPayload(r));
    Remove(p);
  }

  void Remove(Peer& p) {
    if (p.stranger) admission_.Leave(p.address);
    peers_.remove_if([&p](const Peer& q) { return &q == &p; });
  }

  int SeatedCount() const {
    return static_cast<int>(
        std::count_if(roster_.players.begin(), roster_.players.end(),
                      [this](const RosterEntry& p) { return Seated(roster_, p); }));
  }
  // A saved game's seat a joiner may take: nobody sits there and it is
  // still in the game.
  bool FreeSeat(const RosterEntry& e) const { return roster_.saved && e.player.empty() && !e.out; }
  bool Full() const {
    if (roster_.saved) {
      return std::none_of(roster_.players.begin(), roster_.players.end(),
                          [this](const RosterEntry& p) { return FreeSeat(p); });
    }
    return static_cast<int>(roster_.players.size()) >= o_.playerCount;
  }

  Peer* Find(const Connection* conn) {
    for (Peer& p : peers_) {
      if (p.conn.get() == conn) return &p;
    }
    return nullptr;
  }

  void OnFrame(Peer& p, FrameType t, std::span<const std::uint8_t> b) {
    ByteReader in(b);
    // The handshake's frames come one at a time, in their order; anything
    // else breaks it.
    switch (p.stage) {
      case Stage::Hello:
        return t == FrameType::Hello ? OnHello(p, in) : Drop(p);
      case Stage::Waiting:
        return Drop(p);
      case Stage::Auth:
        return t == FrameType::Auth ? OnAuth(p, in) : Drop(p);
      case Stage::Join:
        return t == FrameType::Join ? OnJoin(p, in) : Drop(p);
      case Stage::Seated:
        break;
    }
    // A seated player asks for commands and, in the lobby, starts and
    // chooses ships; anything else breaks the protocol.
    switch (t) {
      case FrameType::Command: {
        // A text longer than any command is not passed on: the others would
        // have to take it.
        std::string text = in.Str(kMaxCommandText);
        if (!in.AtEnd()) return Drop(p);
        if (started_ && ioGone_.count(p.slot)) return;
        return Push({.kind = SessionEvent::Kind::Request, .slot = p.slot, .text = std::move(text)});
      }
      case FrameType::Start:
        if (!in.AtEnd()) return Drop(p);
        return Started(p.slot);
      case FrameType::StateAsk:
        // One ask at a time reaches the game; more wait for its answer.
        if (!in.AtEnd()) return Drop(p);
        if (p.askedState) return;
        p.askedState = true;
        return Push({.kind = SessionEvent::Kind::StateAsked, .slot = p.slot});
      case FrameType::Ship: {
        const int up = in.U8();
        if (!in.AtEnd() || up > 1) return Drop(p);
        return NextShip(p.slot, up == 1 ? 1 : -1);
      }
      default:
        return Drop(p);
    }
  }

  // A seat pressed Start, once: when every seat is taken and started, the
  // game begins and nobody joins any more.
  void Started(int slot) {
    if (started_ || closing_ || slot < 1 || slot > static_cast<int>(roster_.players.size())) {
      return;
    }
    RosterEntry& e = roster_.players[static_cast<std::size_t>(slot - 1)];
    if (e.started || !Seated(roster_, e)) return;
    e.started = true;
    // A saved game goes on when the host says so: the seats nobody took are
    // the computer's.
    const bool ready = roster_.saved ? roster_.players[0].started : Full();
    roster_.begun = ready && std::all_of(roster_.players.begin(), roster_.players.end(),
                                         [this](const RosterEntry& p) {
                                           return p.started || !Seated(roster_, p);
                                         });
    started_ = roster_.begun;
    SendRoster(Unchanged(), nullptr);
    if (!started_) return;
    SessionEvent e2{.kind = SessionEvent::Kind::Begun, .slot = 1};
    e2.roster = roster_;
    Push(std::move(e2));
  }

  // The next ship up or down that nobody else flies; a seat keeps its ship
  // once it pressed Start.
  void NextShip(int slot, int step) {
    if (started_ || closing_ || slot < 1 || slot > static_cast<int>(roster_.players.size())) {
      return;
    }
    RosterEntry& e = roster_.players[static_cast<std::size_t>(slot - 1)];
    if (e.started) return;
    if (roster_.saved) return NextSeat(slot, step);
    int ship = e.ship;
    for (int i = 0; i < kShips; ++i) {
      ship = step < 0 ? (ship <= 1 ? kShips : ship - 1) : (ship >= kShips ? 1 : ship + 1);
      if (!ShipTaken(ship, slot)) break;
    }
    if (ship == e.ship || ShipTaken(ship, slot)) return;
    e.ship = ship;
    SendRoster(Unchanged(), nullptr);
  }

  // A saved game: the joiner in `slot` moves to the next free seat up or
  // down (the host keeps the first).
  void NextSeat(int slot, int step) {
    const int n = static_cast<int>(roster_.players.size());
    if (slot == 1) return;
    int to = slot;
    for (int i = 1; i < n; ++i) {
      to = step < 0 ? (to <= 1 ? n : to - 1) : (to >= n ? 1 : to + 1);
      if (FreeSeat(roster_.players[static_cast<std::size_t>(to - 1)])) break;
    }
    RosterEntry& to_ = roster_.players[static_cast<std::size_t>(to - 1)];
    if (to == slot || !FreeSeat(to_)) return;
    RosterEntry& from = roster_.players[static_cast<std::size_t>(slot - 1)];
    to_.player = std::move(from.player);
    from.player.clear();
    std::vector<int> renumbered = Unchanged();
    renumbered[static_cast<std::size_t>(slot - 1)] = to;
    renumbered[static_cast<std::size_t>(to - 1)] = 0;
    for (Peer& q : peers_) {
      if (q.slot == slot) q.slot = to;
    }
    SendRoster(renumbered, nullptr);
  }

  // The free seat a joiner named `name` gets: the one of his name, or the
  // first free one.
  int SeatFor(std::string_view name) const {
    auto lower = [](std::string_view t) {
      std::string out(t);
      for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      return out;
    };
    const std::string wanted = lower(CutText(name, kPlayerNameMax, kPlayerNameMax));
    int first = 0;
    for (const RosterEntry& e : roster_.players) {
      if (!FreeSeat(e)) continue;
      if (lower(e.name) == wanted) return e.slot;
      if (first == 0) first = e.slot;
    }
    return first;
  }

  bool ShipTaken(int ship, int exceptSlot) const {
    for (const RosterEntry& p : roster_.players) {
      if (p.ship == ship && p.slot != exceptSlot) return true;
    }
    return false;
  }

  // A newcomer's name as the game keeps it (kPlayerNameMax characters and
  // bytes, never half a character), told apart from those already seated
  // ("Player", "Player 2"), and from those it would only look like ("root"
  // and "rооt" with Cyrillic "о", "Bob" and "BOB").
  std::string UniqueName(std::string_view wanted) const {
    auto taken = [&](const std::string& n) {
      return std::any_of(roster_.players.begin(), roster_.players.end(),
                         [&](const RosterEntry& p) { return NamesLookAlike(p.name, n); });
    };
    const std::string name(CutText(wanted, kPlayerNameMax, kPlayerNameMax));
    if (!taken(name)) return name;
    for (int n = 2;; ++n) {
      const std::string tail = " " + std::to_string(n);
      std::string other =
          std::string(CutText(wanted, kPlayerNameMax - tail.size(), kPlayerNameMax - tail.size())) +
          tail;
      if (!taken(other)) return other;
    }
  }

  std::vector<int> Unchanged() const {
    std::vector<int> same(roster_.players.size());
    for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<int>(i) + 1;
    return same;
  }

  void OnHello(Peer& p, ByteReader& in) {
    const std::string version = in.Str(64);
    if (!in.Ok()) return Drop(p);
    // Another version is told so, whatever else its hello holds.
    if (version != o_.version) return Refuse(p, Refusal::Version);
    const std::string nonce = in.Str(kJoinerNonceBytes);
    if (!in.AtEnd() || nonce.size() != kJoinerNonceBytes) return Drop(p);
    if (started_) return Refuse(p, Refusal::Started);
    if (Full()) return Refuse(p, Refusal::Full);
    p.transcript.version = version;
    std::copy(nonce.begin(), nonce.end(), p.transcript.joinerNonce.begin());
    const auto wait = admission_.Penalty(p.address, Admission::Clock::now());
    if (wait <= Admission::Clock::duration::zero()) return SendKeyShare(p);
    // After wrong passwords from this address every try from it waits
    // first, whatever its outcome, so that guessing online is slow.
    p.stage = Stage::Waiting;
    p.wait = std::make_unique<asio::steady_timer>(io_, wait);
    p.wait->async_wait([this, conn = std::weak_ptr(p.conn)](const asio::error_code& ec) {
      Peer* q = ec ? nullptr : Find(conn.lock().get());
      if (q && q->stage == Stage::Waiting) SendKeyShare(*q);
    });
  }

  void SendKeyShare(Peer& p) {
    Transcript& t = p.transcript;
    RandomBytes(t.hostNonce);
    t.mode = hasPassword_ ? KeyMode::Password : KeyMode::Open;
    t.salt = hasPassword_ ? salt_ : Salt{};
    p.exchange.emplace(hasPassword_
                           ? KeyExchange::Password(passwordKey_, t.joinerNonce, t.hostNonce)
                           : KeyExchange::Open());
    t.hostShare = p.exchange->share();
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(t.mode));
    w.Raw(t.hostNonce);
    if (hasPassword_) w.Raw(t.salt);
    w.Raw(t.hostShare);
    p.conn->Send(FrameType::KeyShare, w.bytes);
    p.stage = Stage::Auth;
  }

  void OnAuth(Peer& p, ByteReader& in) {
    p.transcript.joinerShare = in.Fixed<kShareBytes>();
    const Mac proof = in.Fixed<kMacBytes>();
    if (!in.AtEnd()) return Drop(p);
    const auto keys = p.exchange->Agree(true, p.transcript);
    p.exchange.reset();
    if (!keys || !ProofMatches(keys->joinerProof, proof)) {
      // With a password, a wrong proof is a wrong password (or a message
      // changed on the way: nobody can tell them apart); without, a change.
      if (!hasPassword_) return Refuse(p, Refusal::Damaged);
      admission_.Failed(p.address, Admission::Clock::now());
      return Refuse(p, Refusal::Password);
    }
    ByteWriter w;
    w.Raw(keys->hostProof);
    p.conn->Send(FrameType::Proof, w.bytes);
    p.conn->SealSends(keys->hostToJoiner);
    p.conn->OpenReads(keys->joinerToHost);
    p.stage = Stage::Join;
  }

  void OnJoin(Peer& p, ByteReader& in) {
    std::string name = in.Str(kMaxNameLength);
    if (!in.AtEnd()) return Drop(p);
    if (started_) return Refuse(p, Refusal::Started);
    if (Full()) return Refuse(p, Refusal::Full);
    // Nothing invisible, nothing that turns the text round, nothing that is
    // no character: what everyone reads is what the name is.
    p.name = CleanName(name);
    if (p.name.empty()) p.name = kNoName;
    Seat(p);
  }

  void Seat(Peer& p) {
    p.stage = Stage::Seated;
    p.stranger = false;
    p.conn->SetLastWord(std::nullopt);
    admission_.Leave(p.address);
    p.conn->Settle();
    if (roster_.saved) {
      p.slot = SeatFor(p.name);
      p.name = std::string(CutText(p.name, kPlayerNameMax, kPlayerNameMax));
      roster_.players[static_cast<std::size_t>(p.slot - 1)].player = p.name;
    } else {
      p.slot = static_cast<int>(roster_.players.size()) + 1;
      p.name = UniqueName(p.name);
      int ship = 1;
      while (ShipTaken(ship, 0)) ++ship;  // a newcomer gets a free ship
      roster_.players.push_back({p.slot, p.name, ship, false});
    }
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(p.slot));
    w.U32(seq_);
    WriteRoster(w, roster_);
    // The game's number, sealed: the joiner checks it is the game it chose.
    w.U64(gameId_);
    p.conn->Send(FrameType::Welcome, w.bytes);
    SendRoster(Unchanged(), &p);
  }

  // Tells every seated player but `except` the new roster, and this instance.
  void SendRoster(const std::vector<int>& renumbered, const Peer* except) {
    ByteWriter w;
    WriteRoster(w, roster_);
    w.U8(static_cast<std::uint8_t>(renumbered.size()));
    for (int s : renumbered) w.U8(static_cast<std::uint8_t>(s));
    for (Peer& q : peers_) {
      if (q.slot != 0 && &q != except) q.conn->Send(FrameType::Roster, w.bytes);
    }
    SessionEvent e{.kind = SessionEvent::Kind::RosterChanged, .slot = 1};
    e.renumbered = renumbered;
    e.roster = roster_;
    Push(std::move(e));
  }

  // Every ordered command and every state fits a frame every joiner takes.
  static_assert(1 + 4 + 1 + 2 + kMaxCommandText + 8 <= kMaxFrame);
  static_assert(1 + 4 + 4 + kMaxStateBytes <= kMaxFrame);

  void SendOrdered(int slot, const std::string& text, std::optional<std::uint64_t> stateHash) {
    if (closing_) return;
    ++seq_;
    ByteWriter w;
    w.U32(seq_);
    w.U8(static_cast<std::uint8_t>(slot));
    w.Str(text);
    if (stateHash) w.U64(*stateHash);
    for (Peer& q : peers_) {
      if (q.slot != 0) q.conn->Send(FrameType::Ordered, w.bytes);
    }
  }

  // The peer broke the protocol. A stranger is told so; a player has left.
  void Drop(Peer& p) {
    if (p.slot == 0) return Refuse(p, Refusal::Damaged);
    p.conn->Close();
    OnClosed(p);
  }

  void OnClosed(Peer& p) {
    const int slot = p.slot;
    const std::string name = p.name;
    Remove(p);
    if (slot == 0 || closing_) return;
    Push({.kind = SessionEvent::Kind::PeerLeft, .slot = slot, .text = name});
    if (!started_ && roster_.saved) {
      // A saved game's seat is free again; the others keep theirs.
      RosterEntry& e = roster_.players[static_cast<std::size_t>(slot - 1)];
      e.player.clear();
      e.started = false;
      std::vector<int> renumbered = Unchanged();
      renumbered[static_cast<std::size_t>(slot - 1)] = 0;
      SendRoster(renumbered, nullptr);
      return;
    }
    if (!started_) {
      // Before the start the slots close up, so they stay within the count.
      std::vector<int> renumbered(roster_.players.size());
      for (std::size_t i = 0; i < renumbered.size(); ++i) {
        const int old = static_cast<int>(i) + 1;
        renumbered[i] = old < slot ? old : (old == slot ? 0 : old - 1);
      }
      // The seat is free again; the others' Start counts over who is here.
      roster_.players.erase(roster_.players.begin() + (slot - 1));
      for (std::size_t i = 0; i < roster_.players.size(); ++i) {
        roster_.players[i].slot = static_cast<int>(i) + 1;
      }
      for (Peer& q : peers_) {
        if (q.slot > slot) --q.slot;
      }
      SendRoster(renumbered, nullptr);
      return;
    }
    // After the start the slot stays taken; the others hear of it, and the
    // host's game orders what follows.
    ioGone_.insert(slot);
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(slot));
    w.Str(name);
    for (Peer& q : peers_) {
      if (q.slot != 0) q.conn->Send(FrameType::Left, w.bytes);
    }
  }

  void Shutdown() override {
    closing_ = true;
    asio::error_code ec;
    for (auto& l : listeners_) {
      l.acceptor.close(ec);
      l.retry.cancel();
    }
    for (auto& u : udp_) u.socket.close(ec);
    for (Peer& q : peers_) q.conn->Close();
    peers_.clear();
  }

  HostOptions o_;
  bool hasPassword_ = false;
  Salt salt_{};
  Key passwordKey_{};
  std::uint16_t port_ = 0;
  std::list<Listener> listeners_;
  Admission admission_;
  std::list<Answerer> udp_;
  std::list<Peer> peers_;
  Roster roster_;
  std::uint32_t seq_ = 0;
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

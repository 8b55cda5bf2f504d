// A joiner's session: connects to the host, agrees keys with it (with the
// password, when there is one: handshake.h), and turns the host's frames into
// events.
#include "core/utf8.h"
#include "net/handshake.h"
#include "net/session_impl.h"

namespace kelvaro::net {
namespace {

using asio::ip::tcp;

// Events a joiner holds for its main thread: far more than any game sends
// between two looks of it, and at most some 40 MB.
constexpr std::size_t kMaxWaitingEvents = 100000;

class JoinSession final : public SessionBase {
 public:
  JoinSession(JoinOptions o, WakeFn wake)
      : SessionBase(std::move(wake)), o_(std::move(o)), resolver_(io_), timer_(io_), socket_(io_) {
    o_.playerName = std::string(CutText(o_.playerName, kMaxNameLength, kMaxNameLength));
    asio::post(io_, [this] { Connect(); });
    RunThread();
  }
  ~JoinSession() override {
    Close();
    Forget(o_.password);
  }

  void Send(std::string_view text) override {
    if (text.size() > kMaxCommandText) return;
    asio::post(io_, [this, t = std::string(text)] {
      if (!conn_ || slot_ == 0) return;
      ByteWriter w;
      w.Str(t);
      conn_->Send(FrameType::Command, w.bytes);
    });
  }
  void Order(int, std::string_view, std::optional<std::uint64_t>) override {}
  void SendState(int, std::vector<std::uint8_t>) override {}
  void AskState() override {
    asio::post(io_, [this] {
      if (!conn_ || slot_ == 0 || askedState_) return;
      askedState_ = true;
      conn_->Send(FrameType::StateAsk, {});
    });
  }
  void Answered(int) override {}
  void AllowSeat(int, bool) override {}
  void RemoveSeat(int) override {}
  void EndGame() override {}
  void PressStart() override { SendLobby(FrameType::Start, {}); }
  void PickShip(int step) override {
    SendLobby(FrameType::Ship, {static_cast<std::uint8_t>(step > 0 ? 1 : 0)});
  }
  bool IsHost() const override { return false; }
  std::uint16_t Port() const override { return o_.port; }

 private:
  void SendLobby(FrameType t, std::vector<std::uint8_t> payload) {
    asio::post(io_, [this, t, payload = std::move(payload)] {
      if (conn_ && slot_ != 0) conn_->Send(t, payload);
    });
  }

  void Connect() {
    if (o_.delay.count() > 0) {
      // A try again after a lost link waits first.
      timer_.expires_after(std::exchange(o_.delay, std::chrono::milliseconds{0}));
      timer_.async_wait([this](const asio::error_code& ec) {
        if (!ec && !over_) Connect();
      });
      return;
    }
    timer_.expires_after(o_.connectTimeout);
    // The whole join, connection and hello to welcome, has this long.
    timer_.async_wait([this](const asio::error_code& ec) {
      if (ec || slot_ != 0) return;
      timedOut_ = true;
      if (connected_) return Refused(Refusal::TimedOut);
      asio::error_code ignored;
      resolver_.cancel();
      socket_.close(ignored);
    });
    resolver_.async_resolve(
        o_.host, std::to_string(o_.port),
        [this](const asio::error_code& ec, const tcp::resolver::results_type& results) {
          if (ec) return Refused(timedOut_ ? Refusal::TimedOut : Refusal::ConnectFailed);
          asio::async_connect(
              socket_, results, [this](const asio::error_code& ec, const tcp::endpoint&) {
                if (ec) {
                  return Refused(timedOut_ ? Refusal::TimedOut : Refusal::ConnectFailed);
                }
                Connected();
              });
        });
  }

  void Connected() {
    connected_ = true;
    ConnectionLimits limits;
    limits.silence = o_.silenceLimit;
    limits.handshake = o_.connectTimeout;
    conn_ = std::make_shared<Connection>(std::move(socket_), limits);
    conn_->Start([this](FrameType t, std::span<const std::uint8_t> b) { OnFrame(t, b); },
                 [this](CloseReason why) { OnClosed(why); });
    RandomBytes(transcript_.joinerNonce);
    transcript_.version = o_.version;
    ByteWriter w;
    w.Str(o_.version);
    // Where the first versions had the name: they read it, then refuse the
    // version.
    w.Str(std::string_view(reinterpret_cast<const char*>(transcript_.joinerNonce.data()),
                           kJoinerNonceBytes));
    conn_->Send(FrameType::Hello, w.bytes);
  }

  static void Forget(std::string& secret) {
    Wipe(std::span(reinterpret_cast<std::uint8_t*>(secret.data()), secret.size()));
    secret.clear();
  }

  void Refused(Refusal r) {
    if (over_) return;
    over_ = true;
    if (conn_) conn_->Close();
    Push({.kind = SessionEvent::Kind::Refused, .text = RefusalText(r), .refusal = r});
  }

  void OnClosed(CloseReason why = CloseReason::Broken) {
    if (over_) return;
    if (slot_ == 0) {
      return Refused(why == CloseReason::Damaged || why == CloseReason::Broken ? Refusal::Damaged
                                                                               : Refusal::Closed);
    }
    over_ = true;
    // Only a host that said so has left; otherwise the link was lost, and
    // the seat waits for this player at the host.
    Push({.kind = hostSaidBye_ ? SessionEvent::Kind::HostLeft : SessionEvent::Kind::LinkLost});
  }

  // The host broke the protocol: treat it as gone.
  void Broken() {
    conn_->Close();
    OnClosed(CloseReason::Broken);
  }

  void OnFrame(FrameType t, std::span<const std::uint8_t> b) {
    ByteReader in(b);
    if (t == FrameType::Refuse && slot_ == 0) {
      const int r = in.U8();
      if (!in.AtEnd() || r > kLastRefusal) return Refused(Refusal::Closed);
      return Refused(static_cast<Refusal>(r));
    }
    if (slot_ == 0) {
      // The handshake's frames, one at a time, in their order.
      if (stage_ == Stage::KeyShare) return t == FrameType::KeyShare ? Answer(in) : Broken();
      if (stage_ == Stage::Proof) return t == FrameType::Proof ? CheckProof(in) : Broken();
      if (t != FrameType::Welcome) return Broken();
      const int slot = in.U8();
      seq_ = in.U32();
      auto roster = ReadRoster(in);
      const SeatKey key = in.Fixed<kSeatKeyBytes>();
      const int rejoined = in.U8();
      if (!roster || !in.AtEnd() || slot < 2 || slot > static_cast<int>(roster->players.size()) ||
          rejoined > 1 || (rejoined == 1 && !roster->begun)) {
        return Broken();
      }
      slot_ = slot;
      begun_ = roster->begun;
      awaitsState_ = rejoined == 1;
      conn_->Settle();
      SessionEvent e{.kind = SessionEvent::Kind::Joined, .slot = slot_};
      e.roster = *roster;
      e.seatKey = key;
      e.game = game_;
      e.rejoined = rejoined == 1;
      return Push(std::move(e));
    }
    // A host that sends far more than this instance applies would have it
    // hold without end.
    if (Waiting() >= kMaxWaitingEvents) return Broken();
    switch (t) {
      case FrameType::Roster: {
        auto roster = ReadRoster(in);
        const int n = in.U8();
        std::vector<int> renumbered;
        for (int i = 0; i < n; ++i) renumbered.push_back(in.U8());
        if (!roster || !in.AtEnd() || slot_ > n) return Broken();
        const int mine = renumbered[static_cast<std::size_t>(slot_ - 1)];
        if (mine < 1 || mine > static_cast<int>(roster->players.size())) return Broken();
        slot_ = mine;
        // The game begins with the roster that says so, once.
        const bool begins = roster->begun && !begun_;
        begun_ = begun_ || roster->begun;
        SessionEvent e{.kind = SessionEvent::Kind::RosterChanged, .slot = slot_};
        e.renumbered = std::move(renumbered);
        e.roster = std::move(*roster);
        if (begins) {
          SessionEvent b{.kind = SessionEvent::Kind::Begun, .slot = slot_};
          b.roster = e.roster;
          Push(std::move(e));
          return Push(std::move(b));
        }
        return Push(std::move(e));
      }
      case FrameType::Ordered: {
        const std::uint32_t seq = in.U32();
        const int sender = in.U8();
        std::string text = in.Str(kMaxCommandText);
        std::optional<std::uint64_t> hash;
        if (!in.AtEnd()) hash = in.U64();
        // The order has no gaps: anything else is not the host's. A seat
        // taken back gets the shared game before any command.
        if (!in.AtEnd() || seq != seq_ + 1 || sender < 1 || sender > 4 || awaitsState_) {
          return Broken();
        }
        seq_ = seq;
        SessionEvent e{.kind = SessionEvent::Kind::Command,
                       .slot = sender,
                       .text = std::move(text),
                       .seq = seq};
        e.stateHash = hash;
        return Push(std::move(e));
      }
      case FrameType::State: {
        const std::uint32_t seq = in.U32();
        std::vector<std::uint8_t> state = in.Bytes(kMaxStateBytes);
        // The state follows the commands ordered before it, all of them (a
        // seat taken back: those ordered since its welcome too).
        if (!in.AtEnd() || (awaitsState_ ? seq < seq_ : seq != seq_)) return Broken();
        seq_ = seq;
        awaitsState_ = false;
        askedState_ = false;
        SessionEvent e{.kind = SessionEvent::Kind::State, .seq = seq};
        e.state = std::move(state);
        return Push(std::move(e));
      }
      case FrameType::Done:
        if (!in.AtEnd()) return Broken();
        return Push({.kind = SessionEvent::Kind::Answered, .slot = slot_});
      case FrameType::Left: {
        const int slot = in.U8();
        std::string name = in.Str(kMaxNameLength);
        if (!in.AtEnd() || slot < 2 || slot > 4) return Broken();
        ioGone_.insert(slot);
        return Push({.kind = SessionEvent::Kind::PeerLeft, .slot = slot, .text = std::move(name)});
      }
      case FrameType::Lost: {
        const int slot = in.U8();
        std::string name = in.Str(kMaxNameLength);
        const std::uint32_t wait = in.U32();
        // The wait is the host's to choose, within what a player would.
        if (!in.AtEnd() || slot < 2 || slot > 4 || !begun_ || wait > 3600000) return Broken();
        SessionEvent e{.kind = SessionEvent::Kind::SeatLost, .slot = slot, .text = std::move(name)};
        e.wait = std::chrono::milliseconds(wait);
        return Push(std::move(e));
      }
      case FrameType::Back: {
        const int slot = in.U8();
        std::string name = in.Str(kMaxNameLength);
        if (!in.AtEnd() || slot < 2 || slot > 4 || !begun_) return Broken();
        return Push({.kind = SessionEvent::Kind::SeatBack, .slot = slot, .text = std::move(name)});
      }
      case FrameType::Over:
        if (!in.AtEnd()) return Broken();
        return Push({.kind = SessionEvent::Kind::GameOver});
      case FrameType::Bye:
        // The host ends the session on purpose.
        if (!in.AtEnd()) return Broken();
        hostSaidBye_ = true;
        conn_->Close();
        return OnClosed(CloseReason::Closed);
      default:
        return Broken();
    }
  }

  // The host's share: ours, our proof, and our name, the first sealed frame.
  void Answer(ByteReader& in) {
    Transcript& t = transcript_;
    const int mode = in.U8();
    t.hostNonce = in.Fixed<kNonceBytes>();
    if (mode == static_cast<int>(KeyMode::Password)) t.salt = in.Fixed<kSaltBytes>();
    t.hostShare = in.Fixed<kShareBytes>();
    if (!in.AtEnd() || mode > static_cast<int>(KeyMode::Password)) return Broken();
    t.mode = static_cast<KeyMode>(mode);
    std::optional<KeyExchange> exchange;
    if (t.mode == KeyMode::Password) {
      Key passwordKey{};
      if (!DeriveKey(o_.password, t.salt, passwordKey)) return Broken();
      exchange.emplace(KeyExchange::Password(passwordKey, t.joinerNonce, t.hostNonce));
      Wipe(passwordKey);
    } else {
      exchange.emplace(KeyExchange::Open());
    }
    Forget(o_.password);
    t.joinerShare = exchange->share();
    const auto keys = exchange->Agree(false, t);
    if (!keys) return Broken();
    ByteWriter w;
    w.Raw(t.joinerShare);
    w.Raw(keys->joinerProof);
    conn_->Send(FrameType::Auth, w.bytes);
    conn_->SealSends(keys->joinerToHost);
    hostProof_ = keys->hostProof;
    hostKey_ = keys->hostToJoiner;
    stage_ = Stage::Proof;
  }

  // The host proves it holds the same keys (and so knows the password);
  // everything from it is sealed from now on.
  // Then this player's name, and the seat key it holds for the host's game
  // (only a host that proved itself hears of it).
  void CheckProof(ByteReader& in) {
    const Mac proof = in.Fixed<kMacBytes>();
    game_ = in.U64();
    if (!in.AtEnd() || !ProofMatches(hostProof_, proof)) return Broken();
    conn_->OpenReads(hostKey_);
    Wipe(hostKey_);
    stage_ = Stage::Welcome;
    std::optional<SeatKey> key;
    if (o_.keyFor) key = o_.keyFor(game_);
    ByteWriter name;
    name.Str(o_.playerName);
    name.U8(key ? 1 : 0);
    if (key) name.Raw(*key);
    conn_->Send(FrameType::Join, name.bytes);
  }

  void Shutdown() override {
    over_ = true;
    asio::error_code ec;
    timer_.cancel();
    resolver_.cancel();
    socket_.close(ec);
    // A seated player says goodbye: he leaves on purpose.
    if (conn_ && slot_ != 0 && !quiet_) {
      conn_->SendAndClose(FrameType::Bye, {});
    } else if (conn_) {
      conn_->Close();
    }
  }

  JoinOptions o_;
  tcp::resolver resolver_;
  asio::steady_timer timer_;
  tcp::socket socket_;
  std::shared_ptr<Connection> conn_;
  bool connected_ = false;
  bool timedOut_ = false;
  bool over_ = false;
  enum class Stage { KeyShare, Proof, Welcome } stage_ = Stage::KeyShare;
  Transcript transcript_;
  Mac hostProof_{};
  Key hostKey_{};
  int slot_ = 0;
  std::uint32_t seq_ = 0;
  bool begun_ = false;
  bool askedState_ = false;
  bool awaitsState_ = false;
  bool hostSaidBye_ = false;
  std::uint64_t game_ = 0;
};

}  // namespace

std::unique_ptr<Session> Session::Join(JoinOptions options, WakeFn wake) {
  return std::make_unique<JoinSession>(std::move(options), std::move(wake));
}

}  // namespace kelvaro::net

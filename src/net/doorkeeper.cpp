#include "net/doorkeeper.h"

#include <algorithm>

namespace kelvaro::net {

using asio::ip::tcp;

// Where a stranger is in its handshake.
enum class DoorStage {
  Hello,    // waits for the joiner's hello
  Waiting,  // after wrong passwords from its address: our answer waits
  Auth,     // waits for the joiner's share and proof
  Join,     // keys agreed: waits for the joiner's name (sealed)
};

struct Doorkeeper::Stranger {
  std::shared_ptr<Connection> conn;
  std::string address;  // AddressKey
  DoorStage stage = DoorStage::Hello;
  Transcript transcript;
  std::optional<KeyExchange> exchange;
  std::unique_ptr<asio::steady_timer> wait;
};

// A listening socket. After an error (out of file handles) it waits before
// accepting again, longer each time: at once, the error would come back at
// once, and the thread would spin.
struct Doorkeeper::Listener {
  explicit Listener(tcp::acceptor a) : acceptor(std::move(a)), retry(acceptor.get_executor()) {}
  tcp::acceptor acceptor;
  asio::steady_timer retry;
  std::chrono::milliseconds backOff{0};
};

namespace {

constexpr std::chrono::milliseconds kFirstBackOff{10};
constexpr std::chrono::milliseconds kMaxBackOff{1000};

std::vector<std::uint8_t> RefusalPayload(Refusal r) {
  return {static_cast<std::uint8_t>(r)};
}

}  // namespace

Doorkeeper::Doorkeeper(asio::io_context& io, DoorOptions o, std::string password, RefusalFn refusal,
                       AdmitFn admit)
    : io_(io), o_(std::move(o)), refusal_(std::move(refusal)), admit_(std::move(admit)) {
  if (!password.empty()) {
    RandomBytes(salt_);
    const bool derived = DeriveKey(password, salt_, passwordKey_);
    // The password itself is kept nowhere.
    Wipe(std::span(reinterpret_cast<std::uint8_t*>(password.data()), password.size()));
    if (!derived) throw NetError("not enough memory for the password");
    hasPassword_ = true;
  }
  Listen();
}

Doorkeeper::~Doorkeeper() {
  Wipe(passwordKey_);
}

void Doorkeeper::Listen() {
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
        throw NetError("cannot listen on port " + std::to_string(ep.port()) + ": " + ec.message());
      continue;
    }
    port_ = acc.local_endpoint().port();
    addresses_.push_back(ep.address());
    listeners_.emplace_back(std::move(acc));
  }
  for (auto& l : listeners_) Accept(l);
}

void Doorkeeper::Accept(Listener& l) {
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
    Enter(std::move(s));
    Accept(l);
  });
}

void Doorkeeper::Enter(tcp::socket s) {
  asio::error_code ec;
  const auto from = s.remote_endpoint(ec);
  if (ec) return;
  std::string address = AddressKey(from.address());
  // Too many handshakes under way: this one is closed at once.
  if (closed_ || !admission_.Enter(address)) return;
  auto conn = std::make_shared<Connection>(std::move(s), o_.limits);
  auto it =
      strangers_.insert(strangers_.end(), Stranger{.conn = conn, .address = std::move(address)});
  Stranger* p = &*it;
  // A stranger whose frames break the handshake is told so.
  conn->SetLastWord(std::make_pair(FrameType::Refuse, RefusalPayload(Refusal::Damaged)));
  conn->Start([this, p](FrameType t, std::span<const std::uint8_t> b) { OnFrame(*p, t, b); },
              [this, p](CloseReason) { Forget(*p); });
}

Doorkeeper::Stranger* Doorkeeper::Find(const Connection* conn) {
  for (Stranger& p : strangers_) {
    if (p.conn.get() == conn) return &p;
  }
  return nullptr;
}

void Doorkeeper::Forget(Stranger& p) {
  admission_.Leave(p.address);
  strangers_.remove_if([&p](const Stranger& q) { return &q == &p; });
}

void Doorkeeper::Refuse(Stranger& p, Refusal r) {
  p.conn->SendAndClose(FrameType::Refuse, RefusalPayload(r));
  Forget(p);
}

// The stranger broke the protocol, and is told so.
void Doorkeeper::Drop(Stranger& p) {
  Refuse(p, Refusal::Damaged);
}

void Doorkeeper::OnFrame(Stranger& p, FrameType t, std::span<const std::uint8_t> b) {
  ByteReader in(b);
  // The handshake's frames come one at a time, in their order; anything
  // else breaks it.
  switch (p.stage) {
    case DoorStage::Hello:
      return t == FrameType::Hello ? OnHello(p, in) : Drop(p);
    case DoorStage::Waiting:
      return Drop(p);
    case DoorStage::Auth:
      return t == FrameType::Auth ? OnAuth(p, in) : Drop(p);
    case DoorStage::Join:
      return t == FrameType::Join ? OnJoin(p, in) : Drop(p);
  }
}

void Doorkeeper::OnHello(Stranger& p, ByteReader& in) {
  const std::string version = in.Str(64);
  if (!in.Ok()) return Drop(p);
  // Another version is told so, whatever else its hello holds.
  if (version != o_.version) return Refuse(p, Refusal::Version);
  const std::string nonce = in.Str(kJoinerNonceBytes);
  if (!in.AtEnd() || nonce.size() != kJoinerNonceBytes) return Drop(p);
  if (const auto no = refusal_()) return Refuse(p, *no);
  p.transcript.version = version;
  std::copy(nonce.begin(), nonce.end(), p.transcript.joinerNonce.begin());
  const auto wait = admission_.Penalty(p.address, Admission::Clock::now());
  if (wait <= Admission::Clock::duration::zero()) return SendKeyShare(p);
  // After wrong passwords from this address every try from it waits
  // first, whatever its outcome, so that guessing online is slow.
  p.stage = DoorStage::Waiting;
  p.wait = std::make_unique<asio::steady_timer>(io_, wait);
  p.wait->async_wait([this, conn = std::weak_ptr(p.conn)](const asio::error_code& ec) {
    Stranger* q = ec ? nullptr : Find(conn.lock().get());
    if (q && q->stage == DoorStage::Waiting) SendKeyShare(*q);
  });
}

void Doorkeeper::SendKeyShare(Stranger& p) {
  Transcript& t = p.transcript;
  RandomBytes(t.hostNonce);
  t.mode = hasPassword_ ? KeyMode::Password : KeyMode::Open;
  t.salt = hasPassword_ ? salt_ : Salt{};
  p.exchange.emplace(hasPassword_ ? KeyExchange::Password(passwordKey_, t.joinerNonce, t.hostNonce)
                                  : KeyExchange::Open());
  t.hostShare = p.exchange->share();
  ByteWriter w;
  w.U8(static_cast<std::uint8_t>(t.mode));
  w.Raw(t.hostNonce);
  if (hasPassword_) w.Raw(t.salt);
  w.Raw(t.hostShare);
  p.conn->Send(FrameType::KeyShare, w.bytes);
  p.stage = DoorStage::Auth;
}

void Doorkeeper::OnAuth(Stranger& p, ByteReader& in) {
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
  w.U64(o_.game);
  p.conn->Send(FrameType::Proof, w.bytes);
  p.conn->SealSends(keys->hostToJoiner);
  p.conn->OpenReads(keys->joinerToHost);
  p.stage = DoorStage::Join;
}

void Doorkeeper::OnJoin(Stranger& p, ByteReader& in) {
  std::string name = in.Str(kMaxNameLength);
  const int hasKey = in.U8();
  std::optional<SeatKey> key;
  if (hasKey == 1) key = in.Fixed<kSeatKeyBytes>();
  if (!in.AtEnd() || hasKey > 1) return Drop(p);
  if (const auto no = refusal_()) return Refuse(p, *no);
  // No stranger any more: the session owns it from here.
  Newcomer n{p.conn, std::move(name), key, p.address};
  n.conn->SetLastWord(std::nullopt);
  n.conn->Settle();
  Forget(p);
  admit_(std::move(n));
}

void Doorkeeper::Close() {
  closed_ = true;
  asio::error_code ec;
  for (auto& l : listeners_) {
    l.acceptor.close(ec);
    l.retry.cancel();
  }
  for (Stranger& q : strangers_) q.conn->Close();
  strangers_.clear();
}

}  // namespace kelvaro::net

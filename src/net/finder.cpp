// The search for games beside the window: queries go out from two sockets
// (IPv4, IPv6) that live as long as the finder, on its own thread; every
// answer is merged into one list kept under a lock, which the owner takes
// when woken.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <mutex>
#include <thread>

#include "net/discovery.h"

namespace kelvaro::net {
namespace {

using asio::ip::udp;

// A name may resolve to several addresses; a few are asked.
constexpr std::size_t kMaxEndpointsPerName = 8;

// The broadcast address of every local IPv4 network that has one.
std::vector<asio::ip::address_v4> BroadcastAddresses() {
  std::vector<asio::ip::address_v4> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_BROADCAST) || !(i->ifa_flags & IFF_UP) || !i->ifa_broadaddr) continue;
    const auto* b = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
    const auto a = asio::ip::address_v4(ntohl(b->sin_addr.s_addr));
    if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
  }
  freeifaddrs(list);
  return out;
}

// An error a datagram socket reports for an earlier send (an ICMP message):
// the socket is still good.
bool SendError(const asio::error_code& ec) {
  return ec == asio::error::connection_refused || ec == asio::error::connection_reset ||
         ec == asio::error::host_unreachable || ec == asio::error::network_unreachable;
}

}  // namespace

class Finder::Impl {
 public:
  explicit Impl(WakeFn wake) : wake_(std::move(wake)) {
    thread_ = std::thread([this] {
      for (;;) {
        try {
          io_.run();
          return;
        } catch (const std::exception&) {
          // A handler's fault must not end the search silently.
        }
      }
    });
  }
  ~Impl() {
    work_.reset();
    io_.stop();
    thread_.join();
  }

  void Search(FindOptions o) {
    unsigned round = 0;
    {
      std::lock_guard lock(mutex_);
      if (active_ && o == options_) return;
      active_ = true;
      options_ = o;
      round = ++round_;
      // Every game answers again in this round or goes at its end; a typed
      // address keeps what the last round said of it until this one ends.
      for (Row& r : rows_) r.seen = false;
      std::vector<Typed> typed;
      for (const Address& a : o.typed) {
        Typed t{.answer = {a, TypedAnswer::State::Asking}};
        for (const Typed& old : typed_) {
          if (old.answer.address == a) t.answer.state = old.answer.state;
        }
        typed.push_back(std::move(t));
      }
      typed_ = std::move(typed);
      PublishLocked();
    }
    asio::post(io_, [this, round, o = std::move(o)] { Start(round, o); });
  }

  std::optional<FoundSessions> TakeChanged() {
    std::lock_guard lock(mutex_);
    wakePending_ = false;
    if (!changed_) return std::nullopt;
    changed_ = false;
    return published_;
  }

 private:
  struct Row {
    SessionInfo info;
    bool seen = true;    // answered in this round
    bool typed = false;  // answered from a typed address
  };
  struct Typed {
    TypedAnswer answer;
    std::vector<udp::endpoint> endpoints;  // what the name resolved to
    bool answered = false;                 // in this round
  };
  struct Socket {
    explicit Socket(asio::io_context& io) : socket(io) {}
    udp::socket socket;
    std::array<std::uint8_t, 1024> buffer{};
    udp::endpoint from;
    bool tried = false;
  };

  // I/O thread: the round's queries and its end.
  void Start(unsigned round, const FindOptions& o) {
    {
      std::lock_guard lock(mutex_);
      if (round != round_) return;  // a later search replaced this one
    }
    if (o.broadcast) {
      for (const auto& b : BroadcastAddresses()) Send(udp::endpoint(b, o.broadcastPort), true);
    }
    for (std::size_t i = 0; i < o.typed.size(); ++i) {
      resolver_.async_resolve(
          o.typed[i].host, std::to_string(o.typed[i].port), udp::resolver::numeric_service,
          [this, round, i](const asio::error_code& ec, const udp::resolver::results_type& found) {
            Resolved(round, i, ec, found);
          });
    }
    end_.expires_after(o.wait);
    end_.async_wait([this, round](const asio::error_code& ec) {
      if (!ec) End(round);
    });
  }

  void Resolved(unsigned round, std::size_t i, const asio::error_code& ec,
                const udp::resolver::results_type& found) {
    std::vector<udp::endpoint> targets;
    {
      std::lock_guard lock(mutex_);
      if (round != round_ || i >= typed_.size()) return;
      Typed& t = typed_[i];
      if (ec) {
        t.answer.state = TypedAnswer::State::Unknown;
        PublishLocked();
        return;
      }
      for (const auto& r : found) {
        if (t.endpoints.size() == kMaxEndpointsPerName) break;
        t.endpoints.push_back(r.endpoint());
      }
      targets = t.endpoints;
    }
    for (const auto& e : targets) Send(e, false);
  }

  void End(unsigned round) {
    std::lock_guard lock(mutex_);
    if (round != round_) return;
    std::erase_if(rows_, [](const Row& r) { return !r.seen; });
    for (Typed& t : typed_) {
      if (t.answer.state != TypedAnswer::State::Unknown && !t.answered)
        t.answer.state = TypedAnswer::State::NoAnswer;
    }
    roundDone_ = true;
    active_ = false;
    PublishLocked();
  }

  void Send(const udp::endpoint& to, bool broadcast) {
    Socket& s = to.address().is_v6() ? v6_ : v4_;
    if (!s.tried) {
      s.tried = true;
      asio::error_code ec;
      s.socket.open(to.address().is_v6() ? udp::v6() : udp::v4(), ec);
      if (ec) return;  // no IPv6 here, say
      Receive(s);
    }
    if (!s.socket.is_open()) return;
    asio::error_code ec;
    if (broadcast) s.socket.set_option(asio::socket_base::broadcast(true), ec);
    s.socket.send_to(asio::buffer(query_), to, 0, ec);
  }

  void Receive(Socket& s) {
    s.socket.async_receive_from(asio::buffer(s.buffer), s.from,
                                [this, &s](const asio::error_code& ec, std::size_t n) {
                                  if (!ec) Take(std::span(s.buffer.data(), n), s.from);
                                  if (!ec || SendError(ec)) Receive(s);
                                });
  }

  void Take(std::span<const std::uint8_t> bytes, const udp::endpoint& from) {
    auto info = DecodeAnswer(bytes);
    if (!info) return;
    info->address = from.address().to_string();
    std::lock_guard lock(mutex_);
    bool typed = false;
    for (Typed& t : typed_) {
      if (std::find(t.endpoints.begin(), t.endpoints.end(), from) != t.endpoints.end()) {
        t.answer.state = TypedAnswer::State::Answered;
        t.answered = true;
        typed = true;
      }
    }
    Merge(std::move(*info), typed);
    PublishLocked();
  }

  // One row per game. A game's rows are told apart by its number and the
  // address that answered; a second address with the same number is taken
  // for the same game only when the player typed one of the two (anyone on
  // the network may send any number, but not from another's address).
  void Merge(SessionInfo info, bool typed) {
    const std::uint64_t id = info.gameId;
    const auto find = [&](auto&& want) {
      return std::find_if(rows_.begin(), rows_.end(),
                          [&](const Row& r) { return r.info.gameId == id && want(r); });
    };
    const auto end = rows_.end();
    const auto typedRow = find([](const Row& r) { return r.typed; });
    const auto same = find([&](const Row& r) { return r.info.address == info.address; });
    if (!typed) {
      // Listed already at the address the player typed.
      if (typedRow != end) return;
      if (same != end) {
        same->info = std::move(info);
        same->seen = true;
      } else {
        Add(std::move(info), false);
      }
      return;
    }
    if (typedRow != end) {
      // Another address of the typed name (its IPv4 and IPv6, say).
      if (typedRow == same) typedRow->info = std::move(info);
      typedRow->seen = true;
    } else if (same != end) {
      *same = {std::move(info), true, true};
    } else if (const auto other = find([](const Row&) { return true; }); other != end) {
      *other = {std::move(info), true, true};
    } else {
      Add(std::move(info), true);
    }
    // The game's answers from elsewhere are the same game.
    std::erase_if(rows_, [&](const Row& r) { return r.info.gameId == id && !r.typed; });
  }

  void Add(SessionInfo info, bool typed) {
    const auto fromThere = std::count_if(
        rows_.begin(), rows_.end(), [&](const Row& r) { return r.info.address == info.address; });
    if (rows_.size() < kMaxSessionsFound &&
        static_cast<std::size_t>(fromThere) < kMaxSessionsPerAddress) {
      rows_.push_back({std::move(info), true, typed});
    }
  }

  // The list as the owner sees it, when it differs from what it saw; the
  // owner is woken once however many changes come before it looks.
  void PublishLocked() {
    FoundSessions f;
    for (const Row& r : rows_) f.sessions.push_back(r.info);
    MarkLookAlikes(f.sessions);
    for (const Typed& t : typed_) f.typed.push_back(t.answer);
    f.roundDone = roundDone_;
    if (published_ == f && everPublished_) return;
    published_ = std::move(f);
    everPublished_ = true;
    changed_ = true;
    if (!wakePending_) {
      wakePending_ = true;
      if (wake_) wake_();
    }
  }

  WakeFn wake_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_{io_.get_executor()};
  udp::resolver resolver_{io_};
  asio::steady_timer end_{io_};
  Socket v4_{io_}, v6_{io_};
  const std::vector<std::uint8_t> query_ = EncodeQuery();
  std::thread thread_;

  std::mutex mutex_;
  unsigned round_ = 0;
  bool active_ = false;  // a round runs
  FindOptions options_;  // its options
  std::vector<Row> rows_;
  std::vector<Typed> typed_;
  bool roundDone_ = false;
  FoundSessions published_;
  bool everPublished_ = false;
  bool changed_ = false;
  bool wakePending_ = false;
};

Finder::Finder(WakeFn wake) : impl_(std::make_unique<Impl>(std::move(wake))) {}
Finder::~Finder() = default;

void Finder::Search(FindOptions options) {
  impl_->Search(std::move(options));
}

std::optional<FoundSessions> Finder::TakeChanged() {
  return impl_->TakeChanged();
}

}  // namespace kelvaro::net

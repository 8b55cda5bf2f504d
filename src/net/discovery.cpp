#include "net/discovery.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <list>

#include "net/connection.h"

namespace kelvaro::net {
namespace {

using asio::ip::udp;

constexpr std::string_view kQueryMagic = "KELVARO?1";
constexpr std::string_view kAnswerMagic = "KELVARO!1";

bool StartsWith(std::span<const std::uint8_t> b, std::string_view magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == s.npos;
}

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

// Collects the answers arriving at one socket.
struct Listener {
  Listener(asio::io_context& io, std::vector<SessionInfo>& r) : socket(io), rows(r) {}
  void Receive() {
    socket.async_receive_from(asio::buffer(buffer), from,
                              [this](const asio::error_code& ec, std::size_t n) {
                                if (ec) return;
                                Take(std::span(buffer.data(), n));
                                Receive();
                              });
  }
  void Take(std::span<const std::uint8_t> bytes) {
    auto info = DecodeAnswer(bytes);
    if (!info) return;
    info->address = from.address().to_string();
    for (const SessionInfo& r : rows) {
      if (r.address == info->address && r.port == info->port) return;
    }
    rows.push_back(std::move(*info));
  }
  udp::socket socket;
  std::array<std::uint8_t, 1024> buffer{};
  udp::endpoint from;
  std::vector<SessionInfo>& rows;
};

}  // namespace

std::optional<Address> ParseAddress(std::string_view text, std::uint16_t defaultPort) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 255) return std::nullopt;
  Address a;
  a.port = defaultPort;
  std::string_view port;
  if (text.front() == '[') {
    const auto close = text.find(']');
    if (close == text.npos) return std::nullopt;
    a.host = std::string(text.substr(1, close - 1));
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    const auto colon = text.find(':');
    a.host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
    if (port.empty()) return std::nullopt;
  } else {
    // No colon, or an IPv6 address without brackets (no port then).
    a.host = std::string(text);
  }
  if (a.host.empty() || a.host.find_first_of(" \t/\\") != std::string::npos) return std::nullopt;
  if (!port.empty()) {
    if (!AllDigits(port)) return std::nullopt;
    const int p = std::stoi(std::string(port));
    if (p < 1 || p > 65535) return std::nullopt;
    a.port = static_cast<std::uint16_t>(p);
  }
  return a;
}

// A query is padded to the longest answer, so a forged sender address gets
// no more bytes than were sent in its name.
constexpr std::size_t kQueryBytes = 160;

std::vector<std::uint8_t> EncodeQuery() {
  std::vector<std::uint8_t> q(kQueryBytes, 0);
  std::copy(kQueryMagic.begin(), kQueryMagic.end(), q.begin());
  return q;
}

bool IsQuery(std::span<const std::uint8_t> bytes) {
  return bytes.size() == kQueryBytes && StartsWith(bytes, kQueryMagic);
}

std::vector<std::uint8_t> EncodeAnswer(const SessionInfo& info) {
  ByteWriter w;
  w.bytes.assign(kAnswerMagic.begin(), kAnswerMagic.end());
  w.Str(info.version);
  w.Str(info.sessionName);
  w.Str(info.hostName);
  w.U8(static_cast<std::uint8_t>(info.playerCount));
  w.U8(static_cast<std::uint8_t>(info.joined));
  w.U8(static_cast<std::uint8_t>((info.password ? 1 : 0) | (info.started ? 2 : 0)));
  w.U32(info.port);
  return std::move(w.bytes);
}

std::optional<SessionInfo> DecodeAnswer(std::span<const std::uint8_t> bytes) {
  if (!StartsWith(bytes, kAnswerMagic)) return std::nullopt;
  ByteReader in(bytes.subspan(kAnswerMagic.size()));
  SessionInfo info;
  info.version = in.Str(64);
  info.sessionName = in.Str(kMaxNameLength);
  info.hostName = in.Str(kMaxNameLength);
  info.playerCount = in.U8();
  info.joined = in.U8();
  const int flags = in.U8();
  const std::uint32_t port = in.U32();
  if (!in.AtEnd() || info.playerCount < 2 || info.playerCount > 4 || info.joined < 1 ||
      info.joined > info.playerCount || flags > 3 || port < 1 || port > 65535) {
    return std::nullopt;
  }
  info.password = (flags & 1) != 0;
  info.started = (flags & 2) != 0;
  info.port = static_cast<std::uint16_t>(port);
  return info;
}

std::vector<SessionInfo> FindSessions(const FindOptions& o) {
  asio::io_context io;
  std::vector<udp::endpoint> targets;
  if (o.broadcast) {
    for (const auto& b : BroadcastAddresses()) targets.emplace_back(b, o.broadcastPort);
  }
  udp::resolver resolver(io);
  for (const Address& a : o.typed) {
    asio::error_code ec;
    const auto results = resolver.resolve(a.host, std::to_string(a.port), ec);
    if (ec) continue;  // a name that does not resolve gives no row
    for (const auto& r : results) targets.push_back(r.endpoint());
  }
  std::vector<SessionInfo> rows;
  std::list<Listener> listeners;
  const auto query = EncodeQuery();
  for (const bool v6 : {false, true}) {
    const bool wanted = std::any_of(targets.begin(), targets.end(), [v6](const udp::endpoint& e) {
      return e.address().is_v6() == v6;
    });
    if (!wanted) continue;
    asio::error_code ec;
    Listener& l = listeners.emplace_back(io, rows);
    l.socket.open(v6 ? udp::v6() : udp::v4(), ec);
    if (ec) {
      listeners.pop_back();
      continue;
    }
    if (!v6 && o.broadcast) l.socket.set_option(asio::socket_base::broadcast(true), ec);
    for (const auto& t : targets) {
      if (t.address().is_v6() == v6) l.socket.send_to(asio::buffer(query), t, 0, ec);
    }
    l.Receive();
  }
  io.run_for(o.wait);
  for (Listener& l : listeners) {
    asio::error_code ec;
    l.socket.close(ec);
  }
  io.restart();
  io.poll();
  return rows;
}

}  // namespace kelvaro::net

// Asking the router to forward the game's port to this computer (UPnP IGD,
// through miniupnpc), so that players outside the home network can join. A
// router takes seconds to find and to answer, so all of it runs on a thread
// of the mapper; the owner is woken when there is news.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelvaro::net {

struct PortForward {
  enum class State {
    Asking,     // looking for the router, or waiting for its answer
    Forwarded,  // the router forwards the port (TCP and UDP)
    Refused,    // the router answered no (`code`: its error)
    NoRouter,   // no router that forwards ports answered
  };
  State state = State::Asking;
  std::uint16_t port = 0;
  // Forwarded: the router's own address outside, as it says (may be empty).
  std::string externalAddress;
  int code = 0;
  bool operator==(const PortForward&) const = default;
};

struct UpnpOptions {
  // How long routers may take to answer the search.
  std::chrono::milliseconds discoverWait{2000};
  // A forwarding the router forgets by itself, should this program end
  // without removing it; renewed at half time. 0: for good (a router that
  // takes no other is asked so anyway).
  std::uint32_t leaseSeconds = 3600;
  // The socket of a local SSDP daemon (empty: the library's usual place).
  std::string ssdpDaemonSocket;
};

// Whether an IPv4 address can be reached from the internet: not a private,
// shared (carrier), loopback or link-local one. A router whose own address
// is not public sits behind another router.
bool PublicAddress(std::string_view ipv4);

class PortMapper {
 public:
  using WakeFn = std::function<void()>;
  explicit PortMapper(WakeFn wake = {}, UpnpOptions options = {});
  // Removes the forwarding it made before it returns.
  ~PortMapper();
  PortMapper(const PortMapper&) = delete;
  PortMapper& operator=(const PortMapper&) = delete;

  // Asks for `port` (TCP and UDP, the same number outside and here); an
  // earlier forwarding is removed first.
  void Forward(std::uint16_t port);
  // Removes the forwarding.
  void Release();
  // The state of the last Forward, when it changed since the last call.
  std::optional<PortForward> TakeChanged();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvaro::net

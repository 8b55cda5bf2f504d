// The session over the network library, behind the application's NetLink.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/net_link.h"
#include "net/session.h"
#include "net/upnp.h"

namespace kelvaro {

struct Game;
class GameOrder;

struct SessionPorts {
  // Where this instance hosts (0: any free port, for tests) and the port a
  // search and a typed address without one use.
  std::uint16_t host = net::kDefaultPort;
  std::uint16_t search = net::kDefaultPort;
  // Whether a search also asks the local networks' broadcast addresses
  // (tests ask typed loopback addresses only).
  bool broadcast = true;
  // When set, a host asks the router to forward its port (tests leave it
  // off, or ask a fake router in a network of their own).
  std::optional<net::UpnpOptions> upnp;
};

// `order` is the game's order, which a host's session feeds with the joiners'
// requests (a joiner's game applies the host's order instead).
std::unique_ptr<NetLink> MakeSessionLink(Game& g, GameOrder& order, const SessionPorts& ports = {});

}  // namespace kelvaro

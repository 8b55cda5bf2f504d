// Finding sessions: a UDP query to the broadcast address of every local IPv4
// network and to every address the player typed; each host answers with what
// the session list shows and what a join needs.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/session.h"

namespace kelvaro::net {

// A typed address: "name", "1.2.3.4", "1.2.3.4:5000", "::1", "[::1]:5000",
// "name:5000". Without a port the default is used.
struct Address {
  std::string host;
  std::uint16_t port = kDefaultPort;
  bool operator==(const Address&) const = default;
};
std::optional<Address> ParseAddress(std::string_view text,
                                    std::uint16_t defaultPort = kDefaultPort);

// One host's answer.
struct SessionInfo {
  std::string address;     // where the answer came from (join this with `port`)
  std::uint16_t port = 0;  // the host's TCP port
  std::string sessionName;
  std::string hostName;
  int playerCount = 0;
  int joined = 0;
  bool password = false;
  bool started = false;
  std::string version;
  bool operator==(const SessionInfo&) const = default;
};

struct FindOptions {
  std::vector<Address> typed;  // asked directly
  bool broadcast = true;       // also the local IPv4 networks' broadcast addresses
  std::uint16_t broadcastPort = kDefaultPort;
  std::chrono::milliseconds wait{600};  // how long answers are collected
};

// Sends the queries and collects the answers for `wait` (blocking; the session
// list reads it under the hourglass pointer). A name that does not resolve is
// skipped. One row per host address and port, in the order answers came.
std::vector<SessionInfo> FindSessions(const FindOptions& options);

// The wire form of the query and the answer (also for tests).
std::vector<std::uint8_t> EncodeQuery();
bool IsQuery(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeAnswer(const SessionInfo& info);
std::optional<SessionInfo> DecodeAnswer(std::span<const std::uint8_t> bytes);

}  // namespace kelvaro::net

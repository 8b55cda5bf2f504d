// Finding sessions: a UDP query to the broadcast address of every local IPv4
// network and to every address the player typed; each host answers with what
// the session list shows and what a join needs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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
  // The host's own random number for its game: answers from two addresses
  // of one host (a typed name and the local network) are one game.
  std::uint64_t gameId = 0;
  // After the start: the names of the seats whose player lost the
  // connection, which that player may take back.
  std::vector<std::string> freeSeats;
  // Another row of the list, answered from another address, shows a game
  // and host of the same names (or names that only look alike): anyone on
  // the network can answer as any game, so the player is told to look at
  // the addresses (set by the finder, never sent).
  bool lookAlike = false;
  bool operator==(const SessionInfo&) const = default;
};

// Marks the rows that look like another row from another address.
void MarkLookAlikes(std::vector<SessionInfo>& rows);

// Whatever answers, the list stays this short: one computer can fill only a
// few rows, however many games it claims.
inline constexpr std::size_t kMaxSessionsFound = 32;
inline constexpr std::size_t kMaxSessionsPerAddress = 4;

struct FindOptions {
  std::vector<Address> typed;  // asked directly
  // Also the local IPv4 networks' broadcast addresses (never in a test).
  bool broadcast = false;
  std::uint16_t broadcastPort = kDefaultPort;
  // A round's length: a game that has not answered by then is off the list,
  // and a typed address that has not has no answer.
  std::chrono::milliseconds wait{1500};
  bool operator==(const FindOptions&) const = default;
};

// What became of one typed address.
struct TypedAnswer {
  enum class State {
    Asking,    // no round has ended since it was typed
    Answered,  // a game answered from there in the last round
    NoAnswer,  // nothing answered from there in the last round
    Unknown,   // the name does not resolve
  };
  Address address;
  State state = State::Asking;
  bool operator==(const TypedAnswer&) const = default;
};

struct FoundSessions {
  // One row per game, in the order the games first answered.
  std::vector<SessionInfo> sessions;
  // The typed addresses, in the order given.
  std::vector<TypedAnswer> typed;
  // A round has ended since the first search.
  bool roundDone = false;
  bool operator==(const FoundSessions&) const = default;
};

// Looks for games beside the caller: the sockets live on a thread of the
// finder, and the list it keeps changes as answers come in. Each Search
// starts a round (the owner repeats it to keep the list fresh): the rows stay
// while their games answer again, and a game silent for a whole round goes.
// A Search with the same options while a round runs changes nothing.
// `wake` is called (from any thread) when the list changed; the owner then
// takes it with TakeChanged.
class Finder {
 public:
  using WakeFn = std::function<void()>;
  explicit Finder(WakeFn wake = {});
  ~Finder();
  Finder(const Finder&) = delete;
  Finder& operator=(const Finder&) = delete;

  void Search(FindOptions options);
  // The list, when it changed since the last call.
  std::optional<FoundSessions> TakeChanged();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// A peer's text as the list shows it: control characters dropped, and each
// byte that is no part of a well-formed UTF-8 character shown as "?".
std::string CleanText(std::string_view text);

// The wire form of the query and the answer (also for tests). An answer is
// never longer than a query, so a forged sender address gets no more bytes
// than were sent in its name.
std::vector<std::uint8_t> EncodeQuery();
bool IsQuery(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeAnswer(const SessionInfo& info);
// The texts of a decoded answer are clean (CleanText).
std::optional<SessionInfo> DecodeAnswer(std::span<const std::uint8_t> bytes);

}  // namespace kelvaro::net

// The host's relay: the connections of the seated joiners. It carries the
// host's order to every one of them (numbered commands, the shared game,
// the roster, who left) and turns what each sends into calls of the session
// (a request, Start, a ship, an ask for the shared game). It reads no game
// text; a joiner that breaks the protocol is closed and counts as gone.
// Host's I/O thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/connection.h"

namespace kelvaro::net {

struct RelayCalls {
  std::function<void(int slot, std::string text)> request;
  std::function<void(int slot)> start;
  std::function<void(int slot, int step)> ship;
  std::function<void(int slot)> askState;
  // The joiner in `slot` is gone: its connection closed, fell silent or
  // broke the protocol.
  std::function<void(int slot)> closed;
  // The joiner in `slot` leaves on purpose.
  std::function<void(int slot)> bye;
};

class Relay {
 public:
  explicit Relay(RelayCalls calls) : calls_(std::move(calls)) {}

  // A seated joiner's connection, in `slot`. One that takes its seat back
  // after the start gets no command of the order before the shared game
  // (State) that it goes on from.
  void Add(std::shared_ptr<Connection> conn, int slot, bool awaitsState = false);
  // Closes the connection in `slot` without telling anyone (its seat went to
  // another connection, or it was removed); `last` goes out first, if given.
  void Forget(int slot, std::optional<FrameType> last = std::nullopt);
  // Players moved (a lobby's seats closing up, a seat changed): see Seats.
  void Renumber(const std::vector<int>& renumbered);
  // Whether a joiner sits in `slot` with an open connection.
  bool Has(int slot) const;
  std::size_t Count() const { return joiners_.size(); }

  // The number of the last command ordered.
  std::uint32_t Seq() const { return seq_; }
  // The next command of the order, to every joiner.
  void Ordered(int slot, const std::string& text, std::optional<std::uint64_t> stateHash);
  // The shared game after the last command ordered, to `slot` (0: all).
  void State(int slot, const std::vector<std::uint8_t>& state);
  // The oldest request of `slot` is dealt with.
  void Done(int slot);
  // A frame to every joiner but the one in `except` (0: none).
  void ToAll(FrameType t, const std::vector<std::uint8_t>& payload, int except = 0);
  void To(int slot, FrameType t, const std::vector<std::uint8_t>& payload);
  // Says goodbye to every joiner (unless not `bye`) and closes.
  void Close(bool bye = true);

 private:
  struct Joiner {
    std::shared_ptr<Connection> conn;
    int slot = 0;
    bool askedState = false;   // its ask for the shared game is not yet answered
    bool awaitsState = false;  // back after the start: the shared game comes first
  };
  void OnFrame(Joiner& j, FrameType t, std::span<const std::uint8_t> b);
  void Drop(Joiner& j);
  void Gone(Joiner& j);

  RelayCalls calls_;
  std::list<Joiner> joiners_;
  std::uint32_t seq_ = 0;
};

}  // namespace kelvaro::net

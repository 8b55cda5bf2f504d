// The host's seats: who sits where, whether he is here, and the lobby's
// rules (names told apart, ships unique, who pressed Start, a saved game's
// seats taken by name). Plain state: no sockets, no threads; the host's
// session keeps one on its I/O thread and tells the joiners what changed.
//
// A change that moves players to other slots returns how: `renumbered[old-1]`
// is the new slot of the player who had slot `old` (0: gone), as the Roster
// frame carries it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/session.h"

namespace kelvaro::net {

class Seats {
 public:
  // A new game for `playerCount` players, or, when `saved` is not empty, a
  // saved game's seats (then they set the count). The host sits in the
  // first seat as `hostName`.
  Seats(std::string sessionName, std::string hostName, int playerCount, std::int32_t startMoney,
        const std::vector<SavedSeat>& saved);

  const Roster& roster() const { return roster_; }
  // Every seat taken (a saved game: no seat left that a joiner may take).
  bool Full() const;
  // The game has begun: nobody joins any more.
  bool Begun() const { return roster_.begun; }
  // Seats somebody sits in.
  int SeatedCount() const;
  // The name shown for the seat `slot` (empty when there is none).
  std::string NameOf(int slot) const;

  // A joiner sits down: a new game gives him the next seat, his name told
  // apart from the others' ("Player", "Player 2") and a free ship; a saved
  // game the free seat of his name, or the first free one. Returns his slot;
  // 0 when the game has begun or is full.
  int Sit(std::string_view name);
  // The seat `slot` pressed Start, once. True when the roster changed; then
  // Begun() tells whether the game begins with it.
  bool PressStart(int slot);
  // The lobby's arrows: the next free ship up (+1) or down (-1); in a saved
  // game the next free seat instead (the host keeps the first). nullopt when
  // nothing changed.
  std::optional<std::vector<int>> Step(int slot, int step);
  // The player in `slot` left the lobby (before the game began): a new
  // game's seats close up, a saved game's seat is free again.
  std::optional<std::vector<int>> LeaveLobby(int slot);

  // Every player keeps his slot.
  std::vector<int> Unchanged() const;

 private:
  bool FreeSeat(const RosterEntry& e) const;
  bool ShipTaken(int ship, int exceptSlot) const;
  std::string UniqueName(std::string_view wanted) const;
  int SavedSeatFor(std::string_view name) const;
  std::optional<std::vector<int>> NextSeat(int slot, int step);
  RosterEntry& At(int slot) { return roster_.players[static_cast<std::size_t>(slot - 1)]; }
  bool Valid(int slot) const {
    return slot >= 1 && slot <= static_cast<int>(roster_.players.size());
  }

  Roster roster_;
};

}  // namespace kelvaro::net

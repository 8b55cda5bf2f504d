// The host's seats: who sits where, whether he is here, and the lobby's
// rules (names told apart, ships unique, who pressed Start, a saved game's
// seats taken by name). Plain state: no sockets, no threads; the host's
// session keeps one on its I/O thread and tells the joiners what changed.
//
// A change that moves players to other slots returns how: `renumbered[old-1]`
// is the new slot of the player who had slot `old` (0: gone), as the Roster
// frame carries it.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/session.h"

namespace kelvaro::net {

// Where a seat's player is, once the game has begun.
enum class Presence {
  Here,  // his connection is open (the host's is always)
  Lost,  // his connection was lost: the seat waits for him, then the computer plays it
  Gone,  // he left on purpose, or the host removed him: nobody takes the seat again
};

// What becomes of a joiner that comes after the start.
struct SeatAnswer {
  enum class Kind {
    Back,      // his key opens the seat `slot`
    Ask,       // he names the lost seat `slot` but has no key: the host's player decides
    WrongKey,  // a key that opens no seat
    Over,      // the game is over
    Started,   // no lost seat of his name: the game has begun without him
  };
  Kind kind = Kind::Started;
  int slot = 0;
};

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

  // A seat's key, handed to its joiner at the welcome: whoever holds it
  // takes the seat back after a lost connection.
  void SetKey(int slot, const SeatKey& key);
  const std::optional<SeatKey>& KeyOf(int slot) const {
    return keys_[static_cast<std::size_t>(std::clamp(slot, 1, 4) - 1)];
  }
  // After the start: the seat's player lost the connection, came back, or
  // is gone for good.
  void Lose(int slot);
  void Return(int slot);
  void GiveUp(int slot);
  Presence PresenceOf(int slot) const;
  // The names of the seats waiting for their player (the list shows the
  // game as joinable by them).
  std::vector<std::string> LostNames() const;
  // The game is over: nobody takes a seat any more.
  void End() { ended_ = true; }
  bool Ended() const { return ended_; }
  // A joiner after the start: a key takes its own seat back (lost, or still
  // held by a connection the host has not yet seen fail); the name of a lost
  // seat without a key is asked about.
  SeatAnswer Rejoin(std::string_view name, const std::optional<SeatKey>& key) const;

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
  std::array<Presence, 4> presence_{};
  std::array<std::optional<SeatKey>, 4> keys_{};
  bool ended_ = false;
};

}  // namespace kelvaro::net

#include "net/seats.h"

#include <algorithm>

#include "core/utf8.h"

namespace kelvaro::net {
namespace {

std::string Cut(std::string_view name, std::size_t n) {
  return std::string(CutText(name, n, n));
}

std::string Lower(std::string_view t) {
  std::string out(t);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// In constant time: a guess learns nothing from how long the answer takes.
bool KeysMatch(const SeatKey& a, const SeatKey& b) {
  std::uint8_t d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return d == 0;
}

}  // namespace

Seats::Seats(std::string sessionName, std::string hostName, int playerCount,
             std::int32_t startMoney, const std::vector<SavedSeat>& saved) {
  roster_.sessionName = Cut(sessionName, kMaxNameLength);
  roster_.playerCount = saved.empty() ? playerCount : static_cast<int>(saved.size());
  roster_.startMoney = startMoney;
  const std::string host = Cut(hostName, kPlayerNameMax);
  if (saved.empty()) {
    roster_.players.push_back({1, host, 1, false});
    return;
  }
  // The saved game's seats, all shown at once; the host sits in the first.
  roster_.saved = true;
  for (const SavedSeat& seat : saved) {
    RosterEntry e;
    e.slot = static_cast<int>(roster_.players.size()) + 1;
    e.name = Cut(seat.name, kPlayerNameMax);
    e.ship = std::clamp(seat.ship, 1, kShips);
    e.out = seat.out;
    roster_.players.push_back(std::move(e));
  }
  roster_.players[0].player = host;
}

// A saved game's seat a joiner may take: nobody sits there and it is still
// in the game.
bool Seats::FreeSeat(const RosterEntry& e) const {
  return roster_.saved && e.player.empty() && !e.out;
}

bool Seats::Full() const {
  if (roster_.saved) {
    return std::none_of(roster_.players.begin(), roster_.players.end(),
                        [this](const RosterEntry& p) { return FreeSeat(p); });
  }
  return static_cast<int>(roster_.players.size()) >= roster_.playerCount;
}

int Seats::SeatedCount() const {
  return static_cast<int>(
      std::count_if(roster_.players.begin(), roster_.players.end(),
                    [this](const RosterEntry& p) { return Seated(roster_, p); }));
}

std::string Seats::NameOf(int slot) const {
  if (!Valid(slot)) return {};
  const RosterEntry& e = roster_.players[static_cast<std::size_t>(slot - 1)];
  return roster_.saved ? e.player : e.name;
}

int Seats::Sit(std::string_view name) {
  if (Begun() || Full()) return 0;
  if (roster_.saved) {
    const int slot = SavedSeatFor(name);
    At(slot).player = Cut(name, kPlayerNameMax);
    return slot;
  }
  const int slot = static_cast<int>(roster_.players.size()) + 1;
  int ship = 1;
  while (ShipTaken(ship, 0)) ++ship;  // a newcomer gets a free ship
  roster_.players.push_back({slot, UniqueName(name), ship, false});
  return slot;
}

bool Seats::PressStart(int slot) {
  if (Begun() || !Valid(slot)) return false;
  RosterEntry& e = At(slot);
  if (e.started || !Seated(roster_, e)) return false;
  e.started = true;
  // A saved game goes on when the host says so: the seats nobody took are
  // the computer's.
  const bool ready = roster_.saved ? roster_.players[0].started : Full();
  roster_.begun = ready && std::all_of(roster_.players.begin(), roster_.players.end(),
                                       [this](const RosterEntry& p) {
                                         return p.started || !Seated(roster_, p);
                                       });
  return true;
}

std::optional<std::vector<int>> Seats::Step(int slot, int step) {
  if (Begun() || !Valid(slot)) return std::nullopt;
  RosterEntry& e = At(slot);
  // A seat keeps its ship once it pressed Start.
  if (e.started) return std::nullopt;
  if (roster_.saved) return NextSeat(slot, step);
  int ship = e.ship;
  for (int i = 0; i < kShips; ++i) {
    ship = step < 0 ? (ship <= 1 ? kShips : ship - 1) : (ship >= kShips ? 1 : ship + 1);
    if (!ShipTaken(ship, slot)) break;
  }
  if (ship == e.ship || ShipTaken(ship, slot)) return std::nullopt;
  e.ship = ship;
  return Unchanged();
}

// A saved game: the joiner in `slot` moves to the next free seat up or down.
std::optional<std::vector<int>> Seats::NextSeat(int slot, int step) {
  const int n = static_cast<int>(roster_.players.size());
  if (slot == 1) return std::nullopt;
  int to = slot;
  for (int i = 1; i < n; ++i) {
    to = step < 0 ? (to <= 1 ? n : to - 1) : (to >= n ? 1 : to + 1);
    if (FreeSeat(At(to))) break;
  }
  if (to == slot || !FreeSeat(At(to))) return std::nullopt;
  At(to).player = std::move(At(slot).player);
  At(slot).player.clear();
  std::swap(keys_[static_cast<std::size_t>(to - 1)], keys_[static_cast<std::size_t>(slot - 1)]);
  std::vector<int> renumbered = Unchanged();
  renumbered[static_cast<std::size_t>(slot - 1)] = to;
  renumbered[static_cast<std::size_t>(to - 1)] = 0;
  return renumbered;
}

std::optional<std::vector<int>> Seats::LeaveLobby(int slot) {
  if (Begun() || slot < 2 || !Valid(slot)) return std::nullopt;
  std::vector<int> renumbered = Unchanged();
  if (roster_.saved) {
    // A saved game's seat is free again; the others keep theirs.
    At(slot).player.clear();
    At(slot).started = false;
    keys_[static_cast<std::size_t>(slot - 1)].reset();
    renumbered[static_cast<std::size_t>(slot - 1)] = 0;
    return renumbered;
  }
  // A new game's slots close up, so they stay within the count; the seat is
  // free again and the others' Start counts over who is here.
  for (std::size_t i = 0; i < renumbered.size(); ++i) {
    const int old = static_cast<int>(i) + 1;
    renumbered[i] = old < slot ? old : (old == slot ? 0 : old - 1);
  }
  roster_.players.erase(roster_.players.begin() + (slot - 1));
  for (std::size_t i = static_cast<std::size_t>(slot - 1); i + 1 < keys_.size(); ++i) {
    keys_[i] = keys_[i + 1];
  }
  keys_.back().reset();
  for (std::size_t i = 0; i < roster_.players.size(); ++i) {
    roster_.players[i].slot = static_cast<int>(i) + 1;
  }
  return renumbered;
}

std::vector<int> Seats::Unchanged() const {
  std::vector<int> same(roster_.players.size());
  for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<int>(i) + 1;
  return same;
}

// The free seat a joiner named `name` gets: the one of his name, or the
// first free one.
int Seats::SavedSeatFor(std::string_view name) const {
  const std::string wanted = Lower(Cut(name, kPlayerNameMax));
  int first = 0;
  for (const RosterEntry& e : roster_.players) {
    if (!FreeSeat(e)) continue;
    if (Lower(e.name) == wanted) return e.slot;
    if (first == 0) first = e.slot;
  }
  return first;
}

bool Seats::ShipTaken(int ship, int exceptSlot) const {
  return std::any_of(roster_.players.begin(), roster_.players.end(),
                     [&](const RosterEntry& p) { return p.ship == ship && p.slot != exceptSlot; });
}

// A newcomer's name as the game keeps it (kPlayerNameMax characters and
// bytes, never half a character), told apart from those already seated.
std::string Seats::UniqueName(std::string_view wanted) const {
  auto taken = [&](const std::string& n) {
    return std::any_of(roster_.players.begin(), roster_.players.end(),
                       [&](const RosterEntry& p) { return p.name == n; });
  };
  const std::string name = Cut(wanted, kPlayerNameMax);
  if (!taken(name)) return name;
  for (int n = 2;; ++n) {
    const std::string tail = " " + std::to_string(n);
    std::string other = Cut(wanted, kPlayerNameMax - tail.size()) + tail;
    if (!taken(other)) return other;
  }
}

void Seats::SetKey(int slot, const SeatKey& key) {
  if (Valid(slot)) keys_[static_cast<std::size_t>(slot - 1)] = key;
}

void Seats::Lose(int slot) {
  if (Valid(slot) && slot != 1 && PresenceOf(slot) == Presence::Here) {
    presence_[static_cast<std::size_t>(slot - 1)] = Presence::Lost;
  }
}

void Seats::Return(int slot) {
  if (Valid(slot) && PresenceOf(slot) != Presence::Gone) {
    presence_[static_cast<std::size_t>(slot - 1)] = Presence::Here;
  }
}

void Seats::GiveUp(int slot) {
  if (Valid(slot) && slot != 1) presence_[static_cast<std::size_t>(slot - 1)] = Presence::Gone;
}

Presence Seats::PresenceOf(int slot) const {
  return Valid(slot) ? presence_[static_cast<std::size_t>(slot - 1)] : Presence::Gone;
}

std::vector<std::string> Seats::LostNames() const {
  std::vector<std::string> out;
  if (ended_) return out;
  for (const RosterEntry& e : roster_.players) {
    if (PresenceOf(e.slot) == Presence::Lost) out.push_back(e.name);
  }
  return out;
}

SeatAnswer Seats::Rejoin(std::string_view name, const std::optional<SeatKey>& key) const {
  using K = SeatAnswer::Kind;
  if (ended_) return {K::Over};
  if (key) {
    for (const RosterEntry& e : roster_.players) {
      const auto& mine = keys_[static_cast<std::size_t>(e.slot - 1)];
      if (e.slot == 1 || !mine || !KeysMatch(*mine, *key)) continue;
      if (PresenceOf(e.slot) == Presence::Gone) return {K::Over};
      return {K::Back, e.slot};
    }
    return {K::WrongKey};
  }
  const std::string wanted = Lower(Cut(name, kPlayerNameMax));
  for (const RosterEntry& e : roster_.players) {
    if (PresenceOf(e.slot) != Presence::Lost) continue;
    if (Lower(e.name) == wanted || (!e.player.empty() && Lower(e.player) == wanted)) {
      return {K::Ask, e.slot};
    }
  }
  return {K::Started};
}

}  // namespace kelvaro::net

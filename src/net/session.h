// A network session over TCP: the host listens, every other instance connects
// to it (a star). The session speaks its own frames for joining, the lobby
// (names, ships, who pressed Start), starting and leaving; the game's commands
// it only carries, never reads: a joiner's command goes to the host as a
// request, the host's game checks it and gives it its place in the one order
// (Order), and every joiner applies the commands in that order, as they come
// out of Poll().
//
// Threading: the sockets live on an I/O thread of the session. Whenever it
// queues an event it calls the wake function the app gave (from the I/O
// thread: it must only post a wake-up, e.g. SDL_PushEvent). The main thread
// then calls Poll() and handles every event itself; nothing else is called
// back. A program without a window can block in WaitForEvent() instead.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands.h"

namespace kelvaro::net {

// The one port a host listens on (TCP) and answers searches on (UDP) unless
// the player chooses another.
inline constexpr std::uint16_t kDefaultPort = 47123;

// Two instances play together only when these are equal.
inline constexpr std::string_view kNetVersion = "kelvaro-net-5";

// A frame longer than this (type and payload) drops the peer that sent it.
inline constexpr std::size_t kMaxFrame = 64 * 1024;

// The longest command text a session carries (core/commands.h: "CHT " and a
// chat line, the longest command there is). A peer that sends a longer one
// breaks the protocol; Send() does not send one.
inline constexpr std::size_t kMaxCommandText = kCommandTextMax;

// A peer silent this long has left; a connection attempt gives up after this.
inline constexpr std::chrono::milliseconds kSilenceLimit{10000};
inline constexpr std::chrono::milliseconds kConnectTimeout{10000};
// A stranger at the host has this long for its handshake: the time it needs
// to say hello, and again from the host's answer to its name (the host's own
// wait, when it makes one wait its turn, does not count).
inline constexpr std::chrono::milliseconds kHandshakeLimit{10000};

// The frames (commands, heartbeats) a joiner may send each second on
// average, and twice as many at once; one that sends more is flooding and
// is dropped. Far above what players click, far below a flood.
inline constexpr int kCommandsPerSecond = 50;

// The most bytes of shared game a State frame carries: far above a game's
// (core/state_hash.h's GameBytes), far below a frame.
inline constexpr std::size_t kMaxStateBytes = 16 * 1024;

// How long the game waits for a player who lost the connection before the
// computer plays his seat (the host chooses), and how long a joiner without
// his seat's key waits for the host's player to give it back.
inline constexpr std::chrono::milliseconds kLostWait{120000};
inline constexpr std::chrono::milliseconds kAllowWait{60000};

// A seat's key: the host hands it to the seat's joiner over the sealed
// channel; whoever holds it takes the seat back after a lost connection.
inline constexpr std::size_t kSeatKeyBytes = 32;
using SeatKey = std::array<std::uint8_t, kSeatKeyBytes>;

// The longest player and session names a session carries.
inline constexpr std::size_t kMaxNameLength = 20;

// A host that cannot listen (port in use, bad bind address).
class NetError : public std::runtime_error {
 public:
  explicit NetError(const std::string& m) : std::runtime_error(m) {}
};

// Why a join did not get into the session (the joiner's error box shows
// RefusalText).
enum class Refusal {
  Full,           // every slot taken
  Started,        // the game has begun
  Version,        // another version of the game
  Password,       // "The password is not right."
  ConnectFailed,  // no answer at that address, or the name is unknown
  TimedOut,       // no answer within kConnectTimeout
  Closed,         // the host closed the connection before the join finished
  Damaged,        // a message was changed on the way, or the host does not know the password
  SeatKey,        // a seat key that opens no seat of that game
  Over,           // the game is over
  NotAllowed,     // the host's player did not give the seat back
  OtherGame,      // another game than the one listed answers at that address (the joiner's own
                  // finding: no host sends it)
};
// The last refusal a host may send.
inline constexpr int kLastRefusal = static_cast<int>(Refusal::NotAllowed);
std::string RefusalText(Refusal r);

// The ships a player can fly, 1..kShips; no two players of a session fly the
// same.
inline constexpr int kShips = 6;

// One player of the session: slots are 1..PlayerCount, the host is slot 1,
// joiners follow in the order the host accepted them. Names are told apart
// ("Player", "Player 2") and ships are unique: the host sees to both.
// A saved game going on has a row for each of its seats from the start: the
// seat's name and ship are the saved game's, `player` is who took it.
struct RosterEntry {
  int slot = 0;
  std::string name;
  int ship = 0;          // 1..kShips
  bool started = false;  // pressed Start in the lobby
  // A saved game's seat: who sits there (empty: nobody, the computer will
  // play it), and whether it was already out of the game (bankrupt).
  std::string player{};
  bool out = false;
  bool operator==(const RosterEntry&) const = default;
};

// A seat of the saved game a host goes on with.
struct SavedSeat {
  std::string name;
  int ship = 1;
  bool out = false;
};

struct Roster {
  std::string sessionName;
  int playerCount = 0;               // the players the game needs, 2..4
  std::int32_t startMoney = 0;       // the host's, so every instance starts alike
  std::vector<RosterEntry> players;  // in slot order, slot i at index i-1
  // Every seat taken and started: the game has begun, nobody joins any more.
  // A saved game begins when the host and everyone seated have started.
  bool begun = false;
  // The seats are a saved game's (RosterEntry::player tells who sits where).
  bool saved = false;
  bool operator==(const Roster&) const = default;
};

// Whether somebody sits in the seat (always, in a new game).
inline bool Seated(const Roster& r, const RosterEntry& e) {
  return !r.saved || !e.player.empty();
}

struct SessionEvent {
  enum class Kind {
    // The host took this instance in: LocalSlot() and roster() are valid.
    Joined,
    // Someone joined, left, chose a ship or pressed Start in the lobby.
    // `renumbered[old-1]` is the new slot of the player who had slot `old`
    // (0: gone); this instance's own slot may have changed (see LocalSlot()).
    RosterChanged,
    // Every seat is taken and has pressed Start: the game begins (`roster`).
    // The host's game then sets the seats up through its order.
    Begun,
    // Host: a seated joiner asks for a command (`slot`, `text`); the host's
    // game checks it and orders it, or not.
    Request,
    // Joiner: a command in the host's order: `slot` gave `text`; `seq` counts
    // from 1. A command that ends a turn carries the host's `stateHash` after it.
    Command,
    // Joiner: the host answered this joiner's oldest request: ordered (its
    // command came before this) or refused.
    Answered,
    // A player left (before the start: his connection closed; after it: he
    // said so, or the host removed him): `slot`, `text` = the name. After the
    // start the host's game orders what follows ("LFT ").
    PeerLeft,
    // After the start: the player in `slot` (`text`, his name) lost the
    // connection; he keeps his seat, and the game waits `wait` for him.
    SeatLost,
    // He is back (`slot`, `text`).
    SeatBack,
    // Host: the wait for the lost player in `slot` is over: the computer
    // plays his seat until he is back.
    LostWaitOver,
    // Host: somebody with the password and the name of the lost seat `slot`
    // (`text`) but without its key asks for it: AllowSeat answers.
    SeatAsked,
    // The host said it leaves: the session is over.
    HostLeft,
    // Joiner: the connection to the host was lost without its saying so.
    LinkLost,
    // Joiner: the host says the game is over (after its last command).
    GameOver,
    // The join failed: `refusal`, and `text` = RefusalText(refusal).
    Refused,
    // Host: the joiner in `slot` asks for the shared game (SendState).
    StateAsked,
    // Joiner: the host's shared game (`state`, unread: outside input) as it
    // stands after command `seq` of the order, which this joiner has just
    // taken as well.
    State,
    // Host: someone is guessing the password: `text`, the line for the
    // host's player ("Someone has tried 312 wrong passwords.").
    Guessing,
  };
  Kind kind = Kind::Command;
  int slot = 0;
  std::string text;
  std::uint32_t seq = 0;
  Refusal refusal = Refusal::Closed;
  std::vector<int> renumbered;
  Roster roster;  // Joined, RosterChanged: the new roster (`slot` = the local slot)
  std::optional<std::uint64_t> stateHash;  // Command
  std::vector<std::uint8_t> state;         // State: at most kMaxStateBytes
  // Joined: this seat's key, the host's game number, and whether it is a
  // seat taken back after the start (the host's game follows as a State).
  std::optional<SeatKey> seatKey;
  std::uint64_t game = 0;
  bool rejoined = false;
  std::chrono::milliseconds wait{0};  // SeatLost
};

struct HostOptions {
  std::string sessionName;
  std::string playerName;
  // Empty: none. Never sent nor kept: the host keeps only a key derived from
  // it, and every connection proves it with a password-authenticated key
  // exchange.
  std::string password;
  int playerCount = 2;  // 2..4
  std::int32_t startMoney = 1500;
  std::uint16_t port = kDefaultPort;  // 0: any free port (tests)
  std::string bindAddress;            // empty: every interface, IPv4 and IPv6
  std::string version{kNetVersion};
  std::chrono::milliseconds silenceLimit = kSilenceLimit;
  std::chrono::milliseconds handshakeLimit = kHandshakeLimit;
  // Programs that play at machine speed (kelvaro-sim) allow more.
  int commandsPerSecond = kCommandsPerSecond;
  std::chrono::milliseconds lostWait = kLostWait;
  std::chrono::milliseconds allowWait = kAllowWait;
  // A saved game going on: its seats, in order (then playerCount is their
  // number). The host sits in the first; a joiner gets the free seat of his
  // name, or the first free one, and may move to another free one.
  std::vector<SavedSeat> savedSeats;
};

struct JoinOptions {
  std::string host;  // a name or an address
  std::uint16_t port = kDefaultPort;
  // The game the list showed at that address (the number its answer
  // carried): the join is refused when the host there welcomes into
  // another. 0: any game.
  std::uint64_t gameId = 0;
  std::string playerName;
  std::string password;
  std::string version{kNetVersion};
  std::chrono::milliseconds silenceLimit = kSilenceLimit;
  std::chrono::milliseconds connectTimeout = kConnectTimeout;
  // The key this computer holds for its seat in the game of that number, if
  // any (asked on the session's thread, once the host proved itself).
  std::function<std::optional<SeatKey>(std::uint64_t game)> keyFor;
  // Waits this long before connecting (a try again after a lost link).
  std::chrono::milliseconds delay{0};
};

class Session {
 public:
  using WakeFn = std::function<void()>;

  // Opens a session as its host (slot 1). Throws NetError when it cannot listen.
  static std::unique_ptr<Session> Host(HostOptions options, WakeFn wake = {});
  // Starts joining; the outcome arrives as Joined or Refused. Never throws for
  // a network fault.
  static std::unique_ptr<Session> Join(JoinOptions options, WakeFn wake = {});

  virtual ~Session() = default;

  // A joiner asks the host for a command; it is applied here only when it
  // comes back in the order (Poll). Does nothing on the host, before Joined
  // or after the end, or for a text longer than kMaxCommandText.
  virtual void Send(std::string_view text) = 0;
  // The host: its game applied `text` from `slot`; every joiner gets it as
  // the next command of the order, with `stateHash` (the host's game after
  // it) when given. Does nothing on a joiner.
  virtual void Order(int slot, std::string_view text,
                     std::optional<std::uint64_t> stateHash = std::nullopt) = 0;
  // The host: sends its shared game's bytes to the joiner in `slot` (0: every
  // seated joiner), with the number of the last command ordered before it.
  // Bytes longer than kMaxStateBytes are not sent.
  virtual void SendState(int slot, std::vector<std::uint8_t> state) = 0;
  // A joiner: asks the host for its shared game (a State event follows). One
  // ask at a time is taken; the host drops a joiner that floods.
  virtual void AskState() = 0;
  // The host: the request of `slot` it was handed is dealt with, ordered or
  // refused; the joiner hears so after whatever was ordered meanwhile.
  virtual void Answered(int slot) = 0;
  // The lobby: this player pressed Start; chose the next free ship upwards
  // (+1) or downwards (-1) (a saved game's seats keep their ships: the
  // player moves to the next free seat instead).
  virtual void PressStart() = 0;
  virtual void PickShip(int step) = 0;
  // The host: gives the lost seat `slot` to the joiner that asked for it
  // without its key (SeatAsked), or refuses him.
  virtual void AllowSeat(int slot, bool allow) = 0;
  // The host: the seat's player is gone for good (his squares go back to
  // the bank: a PeerLeft follows).
  virtual void RemoveSeat(int slot) = 0;
  // The host: the game is over; every joiner hears so and nobody takes a
  // seat any more.
  virtual void EndGame() = 0;

  // Every event queued since the last call, in order. Main thread.
  virtual std::vector<SessionEvent> Poll() = 0;

  // Blocks until an event is queued or `timeout` passes; true if one is.
  virtual bool WaitForEvent(std::chrono::milliseconds timeout) = 0;

  // Leaves the session on purpose: the other side hears so (a host ends it
  // for everybody). Also done on destruction.
  virtual void Close() = 0;
  // Ends the session without a word to the other side, as a lost link or a
  // crash does.
  virtual void Drop() = 0;

  virtual bool IsHost() const = 0;
  // This instance's slot, 0 until Joined. As of the last Poll().
  virtual int LocalSlot() const = 0;
  // The roster as of the last Poll().
  virtual Roster roster() const = 0;
  // The TCP port the host listens on (discovery answers on the same number).
  virtual std::uint16_t Port() const = 0;
  // Whether the game has begun (every seat pressed Start), as of the last
  // Poll().
  virtual bool Started() const = 0;
  // Slots that left after the start, as of the last Poll().
  virtual bool Gone(int slot) const = 0;
  // Slots whose player lost the connection and is not back, as of the last
  // Poll().
  virtual bool Lost(int slot) const = 0;
};

}  // namespace kelvaro::net

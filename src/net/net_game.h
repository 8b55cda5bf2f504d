// This computer's network game: the one face the window and the headless
// peer (kelvaro-sim net) both play through. It finds games, hosts (a new game
// or a saved one going on) or joins, sends this player's commands into the
// one order, applies the host's order to the game while Poll runs, and
// tells what happened as news. Under it: the session (session.h), the game's
// side of it (net_play.h), the search (discovery.h) and the router (upnp.h).
//
// Threading: the session runs its sockets on a thread of its own and calls
// `wake` (from that thread) when something waits; Poll, and everything else
// here, runs on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "net/discovery.h"
#include "net/seat_keys.h"
#include "net/session.h"
#include "net/upnp.h"

namespace kelvaro {
struct Game;
class GameOrder;
}  // namespace kelvaro

namespace kelvaro::net {

class NetPlay;

// What a joiner reads when its link to the host is lost (it tries again).
inline constexpr std::string_view kLinkLost = "You lost the connection to the host";

struct NetGameOptions {
  // Where this computer hosts (0: any free port, for tests) and the port a
  // search and a typed address without one use.
  std::uint16_t host = kDefaultPort;
  std::uint16_t search = kDefaultPort;
  // Whether a search also asks the local networks' broadcast addresses
  // (tests ask typed loopback addresses only).
  bool broadcast = true;
  // When set, a host asks the router to forward its port (tests leave it
  // off, or ask a fake router in a network of their own).
  std::optional<UpnpOptions> upnp{};
  // A host's bound on each joiner's frames a second (programs that play at
  // machine speed allow more).
  int commandsPerSecond = kCommandsPerSecond;
  // How long a host's game waits for a player who lost the connection
  // before the computer plays his seat.
  std::chrono::milliseconds lostWait = kLostWait;
  // The data folder a joiner keeps its seat keys in (Seats/), so that a
  // program started again takes its seat back; empty: in memory only.
  std::filesystem::path keyFolder{};
  // A joiner that lost the link tries again this often.
  std::chrono::milliseconds retryEvery{2000};
};

// What happened, for the screens (or the headless peer).
struct NetNews {
  enum class Kind {
    SessionsFound,    // the list of games changed: sessions, and text, the search's line
    HostNote,         // where others can join this host from outside, or why not: text
    Joined,           // this computer is in the session: roster
    Roster,           // the lobby changed: roster (the game's slots already follow)
    PlayerGone,       // slot left (text: the name)
    SeatLost,         // slot's player lost the connection (text: the name; wait: how long
                      // the game waits for him)
    SeatBack,         // he is back (slot, text)
    ComputerPlays,    // the computer plays the lost seat slot until he is back (text)
    SeatAsked,        // host: text asks for the lost seat slot without its key (AllowSeat)
    LinkLost,         // this joiner lost the connection to the host: it tries again by itself
    Reconnected,      // ... and is back in the game
    ReconnectFailed,  // the host refused it (text): Reconnect tries again
    GameOver,         // the host says the game is over
    HostGone,         // the host left, or was left (text: why, when not that it left): over
    Refused,          // a join failed: text is the reason
    StateTaken,       // the host's shared game replaced this one's: text, the line to show
    Guessing,         // host: someone is guessing the password: text, the line to show
  };
  Kind kind = Kind::Refused;
  std::vector<SessionInfo> sessions = {};
  int slot = 0;
  std::string text = {};
  Roster roster = {};
  std::chrono::milliseconds wait{0};
};

struct HostRequest {
  std::string session;
  std::string player;
  std::string password;  // empty: anyone may join
  int players = 2;
  std::int32_t startMoney = 1500;
  // A saved game going on (then its seats set the number of players).
  std::optional<std::filesystem::path> savedGame;
};

// The seats of a saved game, as a host offers them.
std::vector<SavedSeat> SeatsOf(const Game& g);

class NetGame {
 public:
  // `g` is the game this computer shows; `order` its order, which a host's
  // session feeds with the joiners' requests (a joiner's game applies the
  // host's order instead).
  NetGame(Game& g, GameOrder& order, NetGameOptions options = {});
  ~NetGame();
  NetGame(const NetGame&) = delete;
  NetGame& operator=(const NetGame&) = delete;

  // Looks for games on the local network and at `address` (a host's name or
  // address with an optional ":port") when it is not empty; SessionsFound
  // news follows whenever the list changes. Called again to keep it fresh.
  void Search(const std::string& address);
  // Opens a session as its host. A saved game is read first; once the
  // session is open it becomes this computer's game (`replacingGame` is
  // called just before). Throws std::exception with the reason when it
  // cannot (an unreadable file, the port is taken, ...).
  void Host(const HostRequest& request);
  // Asks the host at `address`:`port` to let this player in; Joined or
  // Refused follows. `gameId`: the game the list showed there (its
  // answer's number): the join is refused when another game welcomes him;
  // 0, any game.
  void Join(const std::string& address, std::uint16_t port, const std::string& player,
            const std::string& password, std::uint64_t gameId = 0);

  // A command of this computer's player into the one order; applied here
  // too when it comes back.
  void Submit(const Command& c);
  void SendChat(const std::string& typed);
  // The lobby: ship (or saved seat) arrows, Start's availability, Start.
  void ChangeToken(int step);
  bool StartAvailable() const;
  void Start();
  // Whether Start was pressed here; whether every seat's start is in the
  // game (the board's gate).
  bool Started() const;
  bool EveryoneStarted() const;
  // A joiner's commands sent and not yet back in the order.
  int Outstanding() const;
  // The host: the seat's player is gone for good (his squares go back to
  // the bank); a lost seat asked for without its key is given back or not.
  void RemoveSeat(int slot);
  void AllowSeat(int slot, bool allow);
  // A joiner that lost the link: whether it is trying again, stop trying
  // (Cancel), and try again (Reconnect, after a Cancel or a refusal).
  bool Reconnecting() const { return reconnecting_; }
  void StopReconnecting();
  void Reconnect();
  // Whether the seat's player lost the connection and is not back.
  bool Lost(int slot) const;
  // No further command is applied here (a game that ended here).
  void Freeze();

  // Leaves the session (the host closes it).
  void Close();
  bool IsOpen() const { return session_ != nullptr; }
  bool IsHost() const;
  // The seat this computer plays (0 until joined).
  int LocalSlot() const;
  // The port this computer hosts on (0 when it hosts nothing).
  std::uint16_t Port() const;
  // The session's roster, and whether a seat left after the start, as of
  // the last Poll.
  Roster roster() const;
  bool Gone(int slot) const;

  // Applies the commands that arrived and returns the rest as news, in
  // order. Main thread only.
  std::vector<NetNews> Poll();
  // Blocks until the session has something or `timeout` passes (a program
  // without a window); true if it has.
  bool WaitForEvent(std::chrono::milliseconds timeout);

  // Called from any thread when news waits.
  std::function<void()> wake;
  // A joiner: every command of the host's order applied here, in order,
  // with its sender (on a host the order's own `applied` tells).
  std::function<void(int by, const Command&)> applied;
  // Just before a saved game being hosted replaces this computer's game.
  std::function<void()> replacingGame;
  // The Logs folder a session opened from now on writes its desync logs
  // into (none when unset).
  std::function<std::filesystem::path()> logFolder;

 private:
  Session::WakeFn WakeFn();
  void Open(std::unique_ptr<Session> s);
  JoinOptions JoinOf(std::chrono::milliseconds delay);
  // One more try to get back to the host (a session of its own, which the
  // game's side follows).
  void TryAgain(std::chrono::milliseconds delay);

  Game& g_;
  GameOrder& order_;
  NetGameOptions o_;
  // Declared before the session: at the end the session closes first, then
  // the forwarding is removed.
  std::unique_ptr<PortMapper> mapper_;
  std::unique_ptr<Finder> finder_;
  FoundSessions found_;
  bool foundNews_ = false;
  std::string typedText_;
  bool badAddress_ = false;
  std::string noteFor_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<NetPlay> play_;
  // A joiner's way back to its host: where, as whom, its password (kept
  // while the game runs, wiped at the end) and its seat keys.
  std::string joinAddress_;
  std::uint16_t joinPort_ = 0;
  std::string joinName_;
  std::string joinPassword_;
  std::uint64_t joinGameId_ = 0;
  std::shared_ptr<SeatKeys> keys_;
  bool reconnecting_ = false;
  bool begun_ = false;  // this joiner's game has begun (a lost link is then tried again)
};

}  // namespace kelvaro::net

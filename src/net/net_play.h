// One computer's side of a network game, between its game and the session.
// On the host every command goes through the game's order (core/order.h):
// the host's own player's, and every joiner's request, which the session
// hands over; the order checks it with the checks every computer makes,
// draws the dice and cards, applies it and passes it on (Session::Order). A
// joiner sends its player's commands to the host and applies the commands of
// the host's order as they come (core/commands.h's Perform). When every seat
// has pressed Start, the host's order sets the seats up ("PLN ", "NAM ",
// "PIC ", "NPJ "), so every computer's game begins alike and every log holds
// it; a player leaving after that is the host's order's "LFT ". The screens
// and the headless peer both drive it; everything runs on the main thread.
//
// Every command that ends a turn goes out with the host's state hash; a
// joiner whose own game hashes otherwise (or refuses a command the host's
// game applied) asks for the host's shared game,
// takes it in its place, writes what differed to Logs/desync-<time>.txt and
// tells the screens (a State event whose text is kBackInStep).
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands.h"
#include "net/session.h"

namespace kelvaro {
struct Game;
class GameOrder;
}  // namespace kelvaro

namespace kelvaro::net {

// The line a joiner shows when its game was mended from the host's.
inline constexpr std::string_view kBackInStep = "The game was brought back in step with the host";
// The commands a joiner keeps since its game last agreed with the host's,
// for the desync log; older ones are forgotten.
inline constexpr std::size_t kRecentCommands = 1000;

// What a joiner that drifted apart writes down when it is mended.
struct Resync {
  // The command after which the hashes differed, or which the host's game
  // applied and this one refused.
  std::uint32_t noticedAt = 0;
  std::uint32_t mendedAt = 0;  // the command after which the host's game came
  std::uint64_t ownHash = 0;
  std::uint64_t hostHash = 0;  // 0: the command came without one
  std::string ownState;        // core/state_hash.h's GameText, when it was noticed
  std::string hostState;       // the same of the game received
  // "seq slot text" of every command since the last agreement (at most
  // kRecentCommands; `forgotten` older ones are not listed).
  std::vector<std::string> commands;
  std::size_t forgotten = 0;
};

// Writes Logs/desync-<UTC time>.txt into `logs` (made when missing);
// returns its path, empty when it could not be written (the game goes on).
std::filesystem::path WriteDesyncLog(const std::filesystem::path& logs, const Resync& r);

class NetPlay {
 public:
  // `g` is the game this computer shows; the session stays the caller's.
  // `order` is the host's game order; null on a joiner.
  NetPlay(Game& g, Session& session, GameOrder* order);
  ~NetPlay();
  NetPlay(const NetPlay&) = delete;
  NetPlay& operator=(const NetPlay&) = delete;

  // Handles every event the session queued: a joiner's requests go to the
  // host's order, the host's order's commands to the joiner's game, roster
  // changes to the players' names and ships in the lobby, a lost seat's wait
  // running out to the computer. Returns the events the screens react to
  // (all but Request, Command and Answered; a LostWaitOver also on a
  // joiner, when the host's order gives a lost seat to the computer).
  std::vector<SessionEvent> Pump();
  // A joiner goes on with another session to the same host (its seat taken
  // back after a lost link): what waited for the old one is forgotten.
  void Rebind(Session& session);
  // The host: the seat's player is gone for good (Remove on his card).
  void RemoveSeat(int slot);
  // The host: gives a lost seat back to its player who asked without his
  // key, or not.
  void AllowSeat(int slot, bool allow);

  // A command of this computer's player, into the one order.
  void Submit(const Command& c);
  // The seat this computer plays (0 until joined).
  int LocalSlot() const { return session_->LocalSlot(); }

  // The lobby's ship arrows (step -1 or +1): the host gives the next free one.
  void ChangeToken(int step);
  // Start may be pressed: every seat is taken and this one has not yet.
  bool StartAvailable() const;
  // The lobby's Start: the game's network flags (NetworkGame, NoGameRunning,
  // Human) and the session's Start. The screen switches itself.
  void Start();
  // Whether every seat's start is in the game (the board's start gate).
  bool EveryoneStarted() const;

  // A chat line typed into the box: "CHT " + name + ": " + text, cut to the
  // longest line a chat carries.
  void SendChat(std::string_view typed);

  // A joiner: called after each command of the host's order is applied,
  // with its sender (the view shows it; the headless peer counts turns). On
  // the host the order's own `applied` tells.
  void SetAfterCommand(std::function<void(int by, const Command&)> after) {
    after_ = std::move(after);
  }

  // A joiner writes its desync logs into this folder (none when empty).
  void SetLogFolder(std::filesystem::path logs) { logs_ = std::move(logs); }
  // The last drift mended here, if any (the desync log's contents).
  const std::optional<Resync>& LastResync() const { return lastResync_; }
  // The host: sends its shared game to `slot` (0: every joiner), who take it
  // in place of theirs after the commands ordered so far.
  void SendState(int slot);

  // Set by Pump() when the host left or the join was refused.
  bool Over() const { return over_; }
  // Whether Start() was pressed here.
  bool Started() const { return started_; }
  // A joiner: the number of the order's last command taken (or of the state
  // that came after it).
  std::uint32_t Seq() const { return seq_; }
  // A joiner's commands sent and not yet back in the order.
  int Outstanding() const { return static_cast<int>(sent_.size()); }
  // No further command is applied (a game that ended here); a host's
  // session hears that the game is over.
  void Freeze();

 private:
  void OnRoster(const SessionEvent& e);
  void OnRequest(const SessionEvent& e);
  void OnCommand(const SessionEvent& e);
  // Returns whether the event is for the screens.
  bool OnState(SessionEvent& e);
  void OnAnswered();
  // Asks for the host's game, once, as the games differ after command `seq`.
  void Drifted(std::uint32_t seq, std::uint64_t hostHash);
  void Remember(std::string entry);
  void SetSeatsUp(const Roster& r);
  void GoOn(const Roster& r);

  Game& g_;
  Session* session_;
  // Lost seats the host's order gave to the computer until they are back.
  std::set<int> computerPlays_;
  GameOrder* order_;
  std::function<void(int by, const Command&)> after_;
  bool frozen_ = false;
  bool over_ = false;
  bool started_ = false;
  bool begun_ = false;
  // A joiner's requests not yet answered, each with ownOrdered_ when sent.
  std::deque<std::pair<std::string, std::uint64_t>> sent_;
  std::uint64_t ownOrdered_ = 0;  // this seat's commands in the order so far
  std::uint32_t seq_ = 0;
  int onTurn_ = 0;  // the host: who was on turn after the last command
  // A joiner's commands since its game last agreed with the host's.
  std::deque<std::string> recent_;
  std::size_t forgotten_ = 0;
  std::optional<Resync> drift_;  // noticed, the host's game not yet here
  std::optional<Resync> lastResync_;
  std::filesystem::path logs_;
};

}  // namespace kelvaro::net

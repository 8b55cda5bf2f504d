#include "net/net_play.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>

#include "core/errors.h"
#include "core/game.h"
#include "core/order.h"
#include "core/state_hash.h"
#include "core/utf8.h"
#include "files/folders.h"
#include "net/names.h"

namespace kelvaro::net {

NetPlay::NetPlay(Game& g, Session& session, GameOrder* order)
    : g_(g), session_(&session), order_(order) {
  if (order_) {
    // What the host's order applies goes on to every joiner, in that order;
    // a command that ends a turn (or the game) with the game's hash after
    // it, which every joiner checks its own against.
    order_->passOn = [this](int by, const Command& c) {
      if (frozen_) return;
      const bool ends = c.key == CommandKey::NXT || g_.CurrentPlayer != onTurn_ || g_.Winner != 0;
      onTurn_ = g_.CurrentPlayer;
      session_->Order(by, EncodeCommand(c),
                      ends ? std::optional<std::uint64_t>(StateHash(g_)) : std::nullopt);
      // A game won takes nobody back any more.
      if (g_.Winner != 0) session_->EndGame();
    };
  }
}

NetPlay::~NetPlay() {
  if (order_) order_->passOn = nullptr;
}

std::vector<SessionEvent> NetPlay::Pump() {
  std::vector<SessionEvent> shown;
  for (SessionEvent& e : session_->Poll()) {
    switch (e.kind) {
      case SessionEvent::Kind::Request:
        OnRequest(e);
        break;
      case SessionEvent::Kind::Command:
        if (over_) break;
        OnCommand(e);
        if (gameCommands_ > commandLimit_) {
          // Not a game any more: this computer leaves it.
          over_ = true;
          frozen_ = true;
          session_->Close();
          shown.push_back(
              {.kind = SessionEvent::Kind::HostLeft, .text = std::string(kTooManyCommands)});
          break;
        }
        // The host's order gave a lost seat to the computer: the screens say so.
        if (!order_ && begun_ && !frozen_ && e.text.rfind("CMP ", 0) == 0) {
          const Decoded d = DecodeCommand(e.text);
          if (d.receipt == Receipt::Performed && session_->Lost(d.command.a)) {
            shown.push_back({.kind = SessionEvent::Kind::LostWaitOver, .slot = d.command.a});
          }
        }
        break;
      case SessionEvent::Kind::Answered:
        OnAnswered();
        break;
      case SessionEvent::Kind::Joined:
        if (e.rejoined) {
          // A seat taken back: the game goes on from the host's, which comes next.
          begun_ = started_ = true;
          over_ = false;
        } else {
          OnRoster(e);
        }
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::RosterChanged:
        OnRoster(e);
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::Begun:
        OnRoster(e);
        begun_ = true;
        if (order_ && !frozen_) {
          if (e.roster.saved) {
            GoOn(e.roster);
          } else {
            SetSeatsUp(e.roster);
          }
        }
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::PeerLeft:
        // After the start a seat stays in the game: the host's order says
        // what follows, for every computer alike.
        if (order_ && begun_ && !frozen_) {
          order_->Give(kHostSlot, MakeCommand(CommandKey::LFT, e.slot));
        }
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::Guessing:
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::HostLeft:
      case SessionEvent::Kind::Refused:
      case SessionEvent::Kind::LinkLost:
        over_ = true;
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::GameOver:
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::SeatLost:
      case SessionEvent::Kind::SeatAsked:
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::LostWaitOver:
        // The wait is over: the computer plays the seat until he is back.
        if (order_ && begun_ && !frozen_ && e.slot >= 1 && e.slot <= g_.PlayerCount &&
            g_.Player(e.slot).Human && !g_.Player(e.slot).Bankrupt && g_.Winner == 0) {
          order_->Give(kHostSlot, MakeCommand(CommandKey::CMP, e.slot));
          computerPlays_.insert(e.slot);
          order_->ComputerLooks();
          shown.push_back(std::move(e));
        }
        break;
      case SessionEvent::Kind::SeatBack:
        // He goes on from the host's game, and plays his seat again.
        if (order_ && !frozen_) {
          SendState(e.slot);
          if (computerPlays_.erase(e.slot) != 0 && g_.Winner == 0) {
            order_->Give(kHostSlot, MakeCommand(CommandKey::HUM, e.slot));
            order_->ComputerLooks();
          }
        }
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::StateAsked:
        if (order_) SendState(e.slot);
        break;
      case SessionEvent::Kind::State:
        if (OnState(e)) shown.push_back(std::move(e));
        break;
    }
  }
  return shown;
}

namespace {

// The seats' names, ships and starts are the session's: the host's order
// gives them itself when the game begins, and a joiner never asks for them
// (one that does after the start would change its name or ship mid-game).
bool LobbyCommand(CommandKey k) {
  return k == CommandKey::PLN || k == CommandKey::NAM || k == CommandKey::PIC ||
         k == CommandKey::NPJ;
}

}  // namespace

// A joiner asks; the host's game checks it with the checks every computer
// makes, draws its dice, and orders it, or it comes to nothing. Before the
// game has begun only chat is taken; the lobby's commands never are.
void NetPlay::OnRequest(const SessionEvent& e) {
  if (order_ && !frozen_) {
    const Decoded d = DecodeCommand(e.text);
    const CommandKey key = d.command.key;
    if (d.receipt == Receipt::Performed && !LobbyCommand(key) &&
        (begun_ || key == CommandKey::CHT)) {
      Command c = d.command;
      // The dice are the host's to draw, whatever a joiner asks for.
      if (c.key == CommandKey::DIC) c.a = c.b = 0;
      // A line is cleaned before anyone reads it.
      if (c.key == CommandKey::CHT) {
        c.text = std::string(CutText(CleanLine(c.text), std::string_view::npos, kChatLineMax));
      }
      order_->Request(e.slot, c);
    }
  }
  // Ordered or not, the joiner may ask again.
  session_->Answered(e.slot);
}

void NetPlay::OnCommand(const SessionEvent& e) {
  if (frozen_) return;
  seq_ = e.seq;
  if (e.slot == LocalSlot()) ++ownOrdered_;
  const Decoded d = DecodeCommand(e.text);
  if (d.command.key != CommandKey::CHT) ++gameCommands_;
  const Receipt done = d.receipt == Receipt::Performed ? Perform(g_, e.slot, d.command) : d.receipt;
  std::string entry = std::to_string(e.seq) + " " + std::to_string(e.slot) + " " + e.text;
  if (done != Receipt::Performed) entry += std::string("  (") + ReceiptName(done) + " here)";
  Remember(std::move(entry));
  // A command the host's game applied and this one refuses says as surely
  // as a hash that the two differ, and sooner: such a drift may leave this
  // player with nothing to click, and the turn would never end. Before the
  // start a joiner's game is only the lobby's (a saved game's comes with the
  // start): there is nothing to compare yet.
  if (begun_ && !drift_ && (done != Receipt::Performed || e.stateHash)) {
    const std::uint64_t mine = StateHash(g_);
    if (done == Receipt::Performed && mine == *e.stateHash) {
      // The games agree: what came before is of no more use to a desync log.
      recent_.clear();
      forgotten_ = 0;
    } else {
      Drifted(e.seq, e.stateHash.value_or(0));
    }
  }
  if (done == Receipt::Performed && after_) after_(e.slot, d.command);
}

void NetPlay::Drifted(std::uint32_t seq, std::uint64_t hostHash) {
  if (drift_) return;
  Resync r;
  r.noticedAt = seq;
  r.ownHash = StateHash(g_);
  r.hostHash = hostHash;
  r.ownState = GameText(g_);
  drift_ = std::move(r);
  session_->AskState();
}

// The host answered this seat's oldest request. Refused (nothing of this
// seat's was ordered since it was asked) although this game offered it: the
// games may differ in a way no command of the order shows, and this player
// would ask again and again. The host's game tells; when it is this one
// after all (the request crossed a command on the way), nothing is shown.
void NetPlay::OnAnswered() {
  if (sent_.empty()) return;
  const bool refused = sent_.front().second == ownOrdered_;
  sent_.pop_front();
  if (refused && begun_ && g_.NetworkGame && !frozen_) Drifted(seq_, 0);
}

void NetPlay::Remember(std::string entry) {
  recent_.push_back(std::move(entry));
  if (recent_.size() > kRecentCommands) {
    recent_.pop_front();
    ++forgotten_;
  }
}

// The host's shared game: a joiner that asked for it goes on from it in
// place of its own; one the host sends unasked (a game it loaded, a seat
// taken again) too. The bytes are outside input: a game no rules can go on
// from is not taken.
bool NetPlay::OnState(SessionEvent& e) {
  if (frozen_ || order_) return false;
  const bool same = GameBytes(g_) == e.state;
  if (!ReadGameBytes(e.state, g_)) return false;
  seq_ = e.seq;
  if (same && drift_) {
    // Asked after a refusal, and the games were alike all along.
    drift_.reset();
    return false;
  }
  if (!drift_) {
    recent_.clear();
    forgotten_ = 0;
    return true;
  }
  Resync r = std::move(*drift_);
  drift_.reset();
  r.mendedAt = e.seq;
  r.hostState = GameText(g_);
  r.commands.assign(recent_.begin(), recent_.end());
  r.forgotten = forgotten_;
  recent_.clear();
  forgotten_ = 0;
  if (!logs_.empty() && desyncLogs_ < kMaxDesyncLogs) {
    ++desyncLogs_;
    WriteDesyncLog(logs_, r);
  }
  lastResync_ = std::move(r);
  e.text = std::string(kBackInStep);
  return true;
}

void NetPlay::SendState(int slot) {
  if (order_) session_->SendState(slot, GameBytes(g_));
}

std::filesystem::path WriteDesyncLog(const std::filesystem::path& logs, const Resync& r) {
  try {
    EnsureFolder(logs, "Logs");
  } catch (const GameError&) {
    return {};
  }
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::filesystem::path path = logs / (std::string("desync-") + stamp + ".txt");
  for (int n = 2; std::filesystem::exists(path) && n < 100; ++n) {
    path = logs / (std::string("desync-") + stamp + "-" + std::to_string(n) + ".txt");
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return {};
  out << "# This computer's game differed from the host's and was replaced by it.\n"
      << "Differed at command " << r.noticedAt << ": hash here " << std::hex << r.ownHash
      << std::dec;
  if (r.hostHash != 0) {
    out << ", the host's " << std::hex << r.hostHash << std::dec;
  } else {
    out << ", where the host's game applied a command this one refused";
  }
  out << "\n"
      << "The host's game came after command " << r.mendedAt << "\n\n"
      << "## The commands since the games last agreed (seq slot text)\n";
  if (r.forgotten > 0) out << "(" << r.forgotten << " older commands are not kept)\n";
  for (const std::string& c : r.commands) {
    std::string line = c;
    for (char& ch : line) {
      if (ch == '\n' || ch == '\r') ch = ' ';
    }
    out << line << "\n";
  }
  out << "\n## This computer's game\n" << r.ownState << "\n## The host's game\n" << r.hostState;
  out.close();
  return out ? path : std::filesystem::path{};
}

// Every seat has pressed Start: the host's order sets the game up from the
// roster, as every computer and every log will have it.
void NetPlay::SetSeatsUp(const Roster& r) {
  const int n = static_cast<int>(r.players.size());
  order_->Give(kHostSlot, MakeCommand(CommandKey::PLN, n));
  for (const RosterEntry& p : r.players) {
    Command name = MakeCommand(CommandKey::NAM, p.slot);
    name.text = std::string(CutText(p.name, kPlayerNameMax, kPlayerNameMax));
    order_->Give(p.slot, name);
    order_->Give(p.slot, MakeCommand(CommandKey::PIC, p.slot, p.ship));
  }
  for (const RosterEntry& p : r.players) order_->Give(p.slot, MakeCommand(CommandKey::NPJ));
}

// A saved game goes on: the host's game is the one loaded. Every computer
// starts from it, then the host's order says who plays each seat: the
// player who took it, or the computer.
void NetPlay::GoOn(const Roster& r) {
  g_.NetworkGame = 1;
  g_.NoGameRunning = 0;
  g_.StartedCount = g_.PlayerCount;
  SendState(0);
  for (const RosterEntry& p : r.players) {
    const bool person = Seated(r, p);
    order_->Give(kHostSlot, MakeCommand(person ? CommandKey::HUM : CommandKey::CMP, p.slot));
  }
  order_->ComputerLooks();
}

void NetPlay::OnRoster(const SessionEvent& e) {
  const Roster& r = e.roster;
  // The host's game of a saved game is the one loaded; the joiners' show its
  // seats in the lobby until the host's game comes.
  if (r.saved && order_) return;
  // The lobby shows the roster; the game's own setting up comes with the
  // host's order when everybody has started.
  if (begun_ || g_.StartedCount > 0) return;
  if (e.kind == SessionEvent::Kind::Joined) {
    // Everybody plays with the host's start money.
    SetUpNewPlayers(g_, r.startMoney);
    g_.CurrentPlayer = 1;
  }
  for (const RosterEntry& p : r.players) {
    if (p.slot < 1 || p.slot > 4) continue;
    g_.Player(p.slot).Name.assign(CutText(p.name, kPlayerNameMax, kPlayerNameMax));
    g_.Player(p.slot).Token = static_cast<std::uint8_t>(p.ship);
  }
  g_.PlayerCount = static_cast<std::uint8_t>(r.playerCount);
}

void NetPlay::Rebind(Session& session) {
  session_ = &session;
  over_ = false;
  sent_.clear();
  drift_.reset();
}

void NetPlay::RemoveSeat(int slot) {
  if (order_) session_->RemoveSeat(slot);
}

void NetPlay::AllowSeat(int slot, bool allow) {
  if (order_) session_->AllowSeat(slot, allow);
}

void NetPlay::Freeze() {
  frozen_ = true;
  if (order_) session_->EndGame();
}

void NetPlay::Submit(const Command& c) {
  if (order_) {
    order_->Request(LocalSlot(), c);
    return;
  }
  const std::string text = EncodeCommand(c);
  if (LocalSlot() == 0 || text.size() > kMaxCommandText) return;
  sent_.emplace_back(text, ownOrdered_);
  session_->Send(text);
}

void NetPlay::ChangeToken(int step) {
  if (!started_) session_->PickShip(step);
}

bool NetPlay::StartAvailable() const {
  const int s = LocalSlot();
  const Roster r = session_->roster();
  if (started_ || s < 1 || s > static_cast<int>(r.players.size())) return false;
  // A saved game's seats are all there at once; nobody waits for the free ones.
  return static_cast<int>(r.players.size()) == r.playerCount &&
         !r.players[static_cast<std::size_t>(s - 1)].started;
}

void NetPlay::Start() {
  if (started_) return;
  started_ = true;
  // A saved game's host keeps its game: the order says who plays which seat.
  if (!(order_ && session_->roster().saved)) {
    for (TPlayer& p : g_.Players) p.Human = 1;
  }
  g_.NetworkGame = 1;
  g_.NoGameRunning = 0;
  session_->PressStart();
}

bool NetPlay::EveryoneStarted() const {
  return g_.StartedCount >= g_.PlayerCount;
}

void NetPlay::SendChat(std::string_view typed) {
  const int s = LocalSlot();
  if (s < 1 || s > 4) return;
  Command chat = MakeCommand(CommandKey::CHT);
  // Only the words travel: every computer writes the speaker's name from the
  // seat the host's order gives the line. Cut to the chat's length, between
  // two characters.
  chat.text = std::string(CutText(CleanLine(typed), std::string_view::npos, kChatLineMax));
  Submit(chat);
}

}  // namespace kelvaro::net

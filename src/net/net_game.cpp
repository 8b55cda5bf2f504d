/*
 * Runs one player's side of a network game: it searches, hosts or joins, and turns what happens
 * into news for the caller. Host and Join close the previous game, then Open pairs a Session with
 * a NetPlay built on it; whatever replaces or ends the session must deal with that NetPlay first.
 * Callbacks from the finder, port mapper and session only call wake; their results are collected
 * in Poll, which the caller has to keep calling. There begun_ and reconnecting_ decide whether a
 * lost link ends the game or starts another try.
 */
#include "net/net_game.h"

#include "core/game.h"
#include "core/order.h"
#include "files/saved_games.h"
#include "net/net_play.h"
#include "net/wire.h"

namespace kelvaro::net {
namespace {

// The search's line under the list: what became of the typed address, or
// whether anything was found.
std::string SearchNote(const FoundSessions& f, const std::string& typedText) {
  using State = TypedAnswer::State;
  // The first typed address that has not answered decides the line; one that has answered leaves
  // it to the list below.
  for (const TypedAnswer& t : f.typed) {
    switch (t.state) {
      case State::Asking:
        return "Asking " + typedText + " ...";
      case State::NoAnswer:
        return "No answer from " + typedText + ".";
      case State::Unknown:
        return "Unknown host name: " + t.address.host;
      case State::Answered:
        break;
    }
  }
  // A filled list needs no line.
  if (!f.sessions.empty()) return {};
  return f.roundDone ? "No games found on this network." : "Looking for games ...";
}

// The host's line in the lobby.
std::string HostNote(const PortForward& f) {
  using State = PortForward::State;
  const std::string port = std::to_string(f.port);
  const std::string byHand = "\nForward TCP and UDP port " + port + " to this computer by hand.";
  switch (f.state) {
    case State::Asking:
      return "Asking the router to forward port " + port + " ...";
    case State::Forwarded:
      if (f.externalAddress.empty())
        return "The router forwards port " + port + " to this computer.";
      // A router that itself sits behind another one may report a private address, so the player
      // is warned that forwarding alone may not be enough.
      if (!PublicAddress(f.externalAddress)) {
        return "Others can join at " + f.externalAddress + ":" + port +
               "\nThat address is not public: players outside may not reach it.";
      }
      return "Others can join at " + f.externalAddress + ":" + port;
    case State::Refused:
      return "The router refused to forward port " + port + "." + byHand;
    case State::NoRouter:
      return "No router answered the request to forward port " + port + "." + byHand;
  }
  return {};
}

// Moves the roster out of the event, so anything needed from e.roster must be read before this
// call.
NetNews RosterNews(NetNews::Kind kind, SessionEvent& e) {
  NetNews out{kind};
  out.roster = std::move(e.roster);
  out.slot = e.slot;
  return out;
}

}  // namespace

// Slots count from 1, so slot s lands at index s - 1.
std::vector<SavedSeat> SeatsOf(const Game& g) {
  std::vector<SavedSeat> seats;
  for (int s = 1; s <= g.PlayerCount; ++s) {
    const TPlayer& p = g.Player(s);
    seats.push_back({p.Name.text(), p.Token, p.Bankrupt != 0});
  }
  return seats;
}

NetGame::NetGame(Game& g, GameOrder& order, NetGameOptions options)
    : g_(g), order_(order), o_(std::move(options)) {}

NetGame::~NetGame() {
  Close();
}

// An empty address searches by broadcast alone. One that cannot be parsed still lets the broadcast
// run, and badAddress_ makes Poll report it in place of the search's own line.
void NetGame::Search(const std::string& address) {
  FindOptions o;
  o.broadcast = o_.broadcast;
  o.broadcastPort = o_.search;
  typedText_ = address;
  badAddress_ = false;
  if (!address.empty()) {
    const auto a = ParseAddress(address, o_.search);
    if (a) {
      o.typed.push_back(*a);
    } else {
      badAddress_ = true;
    }
  }
  if (!finder_) finder_ = std::make_unique<Finder>(WakeFn());
  finder_->Search(std::move(o));
  // The line under the list follows what was typed at once.
  if (address != noteFor_) {
    // Raised here because the finder may have nothing new to report yet; Poll then builds the line
    // from the results it already holds.
    noteFor_ = address;
    foundNews_ = true;
    if (wake) wake();
  }
}

void NetGame::Host(const HostRequest& r) {
  Close();
  HostOptions o;
  o.sessionName = r.session;
  o.playerName = r.player;
  o.password = r.password;
  o.playerCount = r.players;
  o.startMoney = r.startMoney;
  o.port = o_.host;
  o.commandsPerSecond = o_.commandsPerSecond;
  o.lostWait = o_.lostWait;
  // A saved game is read first: a file that cannot be read hosts nothing.
  std::optional<Game> saved;
  if (r.savedGame) {
    // Loaded into a copy, so the game in g_ stays as it is while the file is read.
    saved.emplace(g_);
    LoadGameFile(*saved, *r.savedGame);
    o.savedSeats = SeatsOf(*saved);
    // The saved game's player count and starting money override those of the request.
    o.playerCount = saved->PlayerCount;
    o.startMoney = saved->StartMoney;
  }
  Open(Session::Host(std::move(o), WakeFn()));
  if (saved) {
    // It runs when everyone has started; until then nothing of it moves.
    if (replacingGame) replacingGame();
    // replacingGame has run by now, while g_ still held the old game.
    g_ = *saved;
    g_.NoGameRunning = 1;
  }
  if (o_.upnp) {
    if (!mapper_) mapper_ = std::make_unique<PortMapper>(WakeFn(), *o_.upnp);
    // Needs the session from Open, and asks it for the port rather than using the one in the
    // options.
    mapper_->Forward(session_->Port());
  }
}

void NetGame::Join(const std::string& address, std::uint16_t port, const std::string& player,
                   const std::string& password, std::uint64_t gameId) {
  // Must come before the join fields are set, since Close wipes joinPassword_.
  Close();
  joinAddress_ = address;
  // Port 0 stands for the search port.
  joinPort_ = port ? port : o_.search;
  joinName_ = player;
  joinPassword_ = password;
  joinGameId_ = gameId;
  keys_ = std::make_shared<SeatKeys>(o_.keyFolder);
  Open(Session::Join(JoinOf(std::chrono::milliseconds{0}), WakeFn()));
}

// Builds the options anew from the stored join fields, so a retry repeats the first join and
// differs only in its delay. The key lookup captures its own copies of the store pointer and the
// name, and so does not depend on this object's later state.
JoinOptions NetGame::JoinOf(std::chrono::milliseconds delay) {
  JoinOptions o;
  o.gameId = joinGameId_;
  o.host = joinAddress_;
  o.port = joinPort_;
  o.playerName = joinName_;
  o.password = joinPassword_;
  o.delay = delay;
  // Asked on the session's thread: the store is shared, and only read there.
  o.keyFor = [keys = keys_, name = joinName_](std::uint64_t game) {
    return keys->Find(game, name);
  };
  return o;
}

void NetGame::TryAgain(std::chrono::milliseconds delay) {
  if (!play_ || !session_) return;
  reconnecting_ = true;
  // The new session exists and play_ is bound to it before the old one is closed and destroyed, so
  // play_ is never left on a dead session.
  auto next = Session::Join(JoinOf(delay), WakeFn());
  play_->Rebind(*next);
  session_->Close();
  session_ = std::move(next);
}

void NetGame::StopReconnecting() {
  if (!reconnecting_) return;
  // The session is closed but not reset, and play_ and begun_ stay, so Reconnect can still start
  // another try.
  reconnecting_ = false;
  if (session_) session_->Close();
}

void NetGame::Reconnect() {
  // Only for a joiner whose game has begun; the password is still there because it is kept until
  // Close.
  if (play_ && begun_ && !IsHost()) TryAgain(std::chrono::milliseconds{0});
}

void NetGame::RemoveSeat(int slot) {
  // Like the other calls handed on to play_, this does nothing before Open or after Close.
  if (play_) play_->RemoveSeat(slot);
}
void NetGame::AllowSeat(int slot, bool allow) {
  if (play_) play_->AllowSeat(slot, allow);
}
bool NetGame::Lost(int slot) const {
  return session_ && session_->Lost(slot);
}

void NetGame::Submit(const Command& c) {
  if (play_) play_->Submit(c);
}
void NetGame::SendChat(const std::string& typed) {
  if (play_) play_->SendChat(typed);
}
void NetGame::ChangeToken(int step) {
  if (play_) play_->ChangeToken(step);
}
bool NetGame::StartAvailable() const {
  return play_ && play_->StartAvailable();
}
void NetGame::Start() {
  if (play_) play_->Start();
}
bool NetGame::Started() const {
  return play_ && play_->Started();
}
bool NetGame::EveryoneStarted() const {
  return play_ && play_->EveryoneStarted();
}
int NetGame::Outstanding() const {
  return play_ ? play_->Outstanding() : 0;
}
void NetGame::Freeze() {
  if (play_) play_->Freeze();
}

// Can be called repeatedly, and with nothing open. The finder is left alone, so a search outlives
// the game.
void NetGame::Close() {
  reconnecting_ = false;
  begun_ = false;
  // clear() only sets the length to zero, so the characters are overwritten first.
  Wipe(std::span(reinterpret_cast<std::uint8_t*>(joinPassword_.data()), joinPassword_.size()));
  joinPassword_.clear();
  // play_ works on the session and has to go before it.
  play_.reset();
  // IsHost asks the session, so the port is released while session_ is still set.
  if (mapper_ && IsHost()) mapper_->Release();
  if (session_) session_->Close();
  session_.reset();
}

bool NetGame::IsHost() const {
  return session_ && session_->IsHost();
}
int NetGame::LocalSlot() const {
  return play_ ? play_->LocalSlot() : 0;
}
std::uint16_t NetGame::Port() const {
  return IsHost() ? session_->Port() : 0;
}
Roster NetGame::roster() const {
  return session_ ? session_->roster() : Roster{};
}
bool NetGame::Gone(int slot) const {
  return session_ && session_->Gone(slot);
}

bool NetGame::WaitForEvent(std::chrono::milliseconds timeout) {
  return session_ && session_->WaitForEvent(timeout);
}

// Collects search, router and session news in that order. It also acts on some events itself: it
// stores seat keys, starts reconnects and closes a finished game.
std::vector<NetNews> NetGame::Poll() {
  std::vector<NetNews> out;
  if (finder_) {
    if (auto found = finder_->TakeChanged()) found_ = std::move(*found), foundNews_ = true;
  }
  if (foundNews_) {
    foundNews_ = false;
    NetNews e{NetNews::Kind::SessionsFound};
    e.sessions = found_.sessions;
    e.text =
        badAddress_ ? "Not a host name or address: " + typedText_ : SearchNote(found_, typedText_);
    out.push_back(std::move(e));
  }
  if (mapper_) {
    // The result is taken even when no longer hosting, so a late answer is dropped instead of
    // turning up in the next game.
    if (auto f = mapper_->TakeChanged(); f && IsHost()) {
      out.push_back({.kind = NetNews::Kind::HostNote, .text = HostNote(*f)});
    }
  }
  if (!play_) return out;
  // Close would destroy play_ in the middle of its own events, so the end is only noted and
  // carried out after the loop.
  bool over = false;
  for (SessionEvent& e : play_->Pump()) {
    switch (e.kind) {
      case SessionEvent::Kind::Joined:
        // Stored under the same game and name that the key lookup in JoinOf asks for, which is how
        // a later join finds the seat again. Only Join creates keys_.
        if (e.seatKey && keys_) keys_->Keep(e.game, joinName_, *e.seatKey);
        if (e.rejoined) {
          // A rejoin can also come from a fresh Join, with no reconnect under way. That one falls
          // through to the ordinary Joined news, as the caller has not seen this game yet.
          const bool was = reconnecting_;
          reconnecting_ = false;
          begun_ = true;
          if (was) {
            out.push_back({.kind = NetNews::Kind::Reconnected});
            break;
          }
        }
        out.push_back(RosterNews(NetNews::Kind::Joined, e));
        break;
      case SessionEvent::Kind::SeatLost: {
        NetNews n{.kind = NetNews::Kind::SeatLost, .slot = e.slot, .text = e.text};
        n.wait = e.wait;
        out.push_back(std::move(n));
        break;
      }
      case SessionEvent::Kind::SeatBack:
        out.push_back({.kind = NetNews::Kind::SeatBack, .slot = e.slot, .text = e.text});
        break;
      case SessionEvent::Kind::LostWaitOver:
        out.push_back({.kind = NetNews::Kind::ComputerPlays, .slot = e.slot, .text = e.text});
        break;
      case SessionEvent::Kind::SeatAsked:
        out.push_back({.kind = NetNews::Kind::SeatAsked, .slot = e.slot, .text = e.text});
        break;
      case SessionEvent::Kind::GameOver:
        out.push_back({.kind = NetNews::Kind::GameOver});
        break;
      case SessionEvent::Kind::LinkLost:
        if (!begun_) {
          // Before the game there is no seat to keep.
          out.push_back({.kind = NetNews::Kind::HostGone});
          over = true;
        } else if (!reconnecting_) {
          out.push_back({.kind = NetNews::Kind::LinkLost, .text = std::string(kLinkLost)});
          TryAgain(o_.retryEvery);
        } else {
          TryAgain(o_.retryEvery);
        }
        break;
      case SessionEvent::Kind::RosterChanged:
      case SessionEvent::Kind::Begun:
        // Only ever set here, never cleared: once the game has begun, a lost link means
        // reconnecting. Read before RosterNews moves the roster away.
        if (e.roster.begun) begun_ = true;
        out.push_back(RosterNews(NetNews::Kind::Roster, e));
        break;
      case SessionEvent::Kind::PeerLeft:
        out.push_back({.kind = NetNews::Kind::PlayerGone, .slot = e.slot, .text = e.text});
        break;
      case SessionEvent::Kind::HostLeft:
        out.push_back({.kind = NetNews::Kind::HostGone, .text = e.text});
        over = true;
        break;
      case SessionEvent::Kind::Refused:
        // Outside a reconnect, a refusal ends the attempt.
        if (!reconnecting_) {
          out.push_back({.kind = NetNews::Kind::Refused, .text = e.text});
          over = true;
        } else if (e.refusal == Refusal::ConnectFailed || e.refusal == Refusal::TimedOut ||
                   e.refusal == Refusal::Closed || e.refusal == Refusal::Damaged) {
          // Not there yet: again in a moment.
          TryAgain(o_.retryEvery);
        } else {
          // Any other refusal would not change by waiting, so the retries stop. over stays false:
          // the game remains open and Reconnect can be tried by hand.
          reconnecting_ = false;
          out.push_back({.kind = NetNews::Kind::ReconnectFailed, .text = e.text});
        }
        break;
      case SessionEvent::Kind::State:
        out.push_back({.kind = NetNews::Kind::StateTaken, .text = e.text});
        break;
      case SessionEvent::Kind::Guessing:
        out.push_back({.kind = NetNews::Kind::Guessing, .text = e.text});
        break;
      // These give no news; they are listed so that the switch names them on purpose.
      case SessionEvent::Kind::Command:
      case SessionEvent::Kind::Request:
      case SessionEvent::Kind::Answered:
      case SessionEvent::Kind::StateAsked:
        break;
    }
  }
  if (over) Close();
  return out;
}

Session::WakeFn NetGame::WakeFn() {
  // wake is looked up at each call, so it may be set or changed after the session was made. The
  // callback holds this, so it must not run once the NetGame is gone.
  return [this] {
    if (wake) wake();
  };
}

void NetGame::Open(std::unique_ptr<Session> s) {
  // session_ is set first because NetPlay and the IsHost question below need it.
  session_ = std::move(s);
  // The host's game keeps the order; a joiner's applies the host's.
  play_ = std::make_unique<NetPlay>(g_, *session_, session_->IsHost() ? &order_ : nullptr);
  // Set once per game: a reconnect rebinds the same NetPlay rather than coming through here again.
  play_->SetAfterCommand([this](int by, const Command& c) {
    if (applied) applied(by, c);
  });
  if (logFolder) play_->SetLogFolder(logFolder());
}

}  // namespace kelvaro::net

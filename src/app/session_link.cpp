/*
 * Implements NetLink on top of the net library's session, finder and port mapper. Host and Join
 * each close the earlier session and hand the new one to Open, which sets a NetPlay between it and
 * the game. The library's parts signal through wake, and Poll then gathers search results, the
 * router's answer and session events into one list of NetEvents. Player actions such as Submit or
 * SendChat go to the NetPlay and are dropped while there is none.
 */
#include "app/session_link.h"

#include <deque>

#include "core/game.h"
#include "core/order.h"
#include "net/discovery.h"
#include "net/net_play.h"
#include "net/session.h"
#include "net/upnp.h"

namespace kelvaro {
namespace {

// The lists run in parallel: the same index in names, ships, started, players and out means the
// same roster entry.
LobbyRoster LobbyOf(const net::Roster& r) {
  LobbyRoster l;
  l.session = r.sessionName;
  l.seats = r.playerCount;
  l.begun = r.begun;
  l.saved = r.saved;
  for (const net::RosterEntry& p : r.players) {
    l.names.push_back(p.name);
    l.ships.push_back(p.ship);
    l.started.push_back(p.started);
    l.players.push_back(p.player);
    l.out.push_back(p.out);
  }
  return l;
}

NetEvent RosterEvent(NetEvent::Kind kind, const net::SessionEvent& e) {
  NetEvent out{kind};
  out.lobby = LobbyOf(e.roster);
  out.names = out.lobby.names;
  out.slot = e.slot;
  return out;
}

SessionRow RowOf(const net::SessionInfo& info) {
  SessionRow r;
  r.Session = info.sessionName;
  r.Player = info.hostName;
  r.Players = info.playerCount;
  r.Joined = info.joined;
  r.Password = info.password;
  r.Version = info.version;
  r.Address = info.address;
  r.Port = info.port;
  r.Game = info.gameId;
  r.Started = info.started;
  r.FreeSeats = info.freeSeats;
  // A host with another network version stays in the list and is only marked.
  r.OtherVersion = info.version != net::kNetVersion;
  r.LookAlike = info.lookAlike;
  return r;
}

// The search's line under the list: what became of the typed address, or
// whether anything was found.
std::string SearchNote(const net::FoundSessions& f, const std::string& typedText) {
  using State = net::TypedAnswer::State;
  // The first typed address without an answer decides the line; once answered, the line depends on
  // the list as a whole.
  for (const net::TypedAnswer& t : f.typed) {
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
  if (!f.sessions.empty()) return {};
  return f.roundDone ? "No games found on this network." : "Looking for games ...";
}

// The host's line in the lobby.
std::string HostNote(const net::PortForward& f) {
  using State = net::PortForward::State;
  const std::string port = std::to_string(f.port);
  const std::string byHand = "\nForward TCP and UDP port " + port + " to this computer by hand.";
  switch (f.state) {
    case State::Asking:
      return "Asking the router to forward port " + port + " ...";
    case State::Forwarded:
      if (f.externalAddress.empty())
        return "The router forwards port " + port + " to this computer.";
      // An external address that is not public is still shown, but with a warning, since the
      // router may itself sit behind another network.
      if (!net::PublicAddress(f.externalAddress)) {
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

// Owns the session and its helpers, but only refers to the game and its order, which must outlive
// it.
class SessionLink : public NetLink {
 public:
  SessionLink(Game& g, GameOrder& order, const SessionPorts& ports)
      : g_(g),
        order_(order),
        port_(ports.search),
        hostPort_(ports.host),
        broadcast_(ports.broadcast),
        upnp_(ports.upnp) {}
  ~SessionLink() override { Close(); }

  void Search(const std::string& address) override {
    net::FindOptions o;
    o.broadcast = broadcast_;
    o.broadcastPort = port_;
    typedText_ = address;
    badAddress_ = false;
    if (!address.empty()) {
      // The search port is passed along for an address typed without one. Text that cannot be
      // parsed only sets badAddress_; the search still goes ahead without it.
      const auto a = net::ParseAddress(address, port_);
      if (a) {
        o.typed.push_back(*a);
      } else {
        badAddress_ = true;
      }
    }
    // One finder serves every search, so the list can be refreshed by calling Search again.
    if (!finder_) finder_ = std::make_unique<net::Finder>(WakeFn());
    finder_->Search(std::move(o));
    // The line under the list follows what was typed at once.
    if (address != noteFor_) {
      // Only a changed address raises news here. Repeating the same search stays quiet until the
      // finder has something new.
      noteFor_ = address;
      foundNews_ = true;
      if (wake) wake();
    }
  }

  void Host(const HostRequest& r) override {
    // The earlier session ends first, so if opening the new one throws, the link is left closed.
    Close();
    net::HostOptions o;
    o.sessionName = r.session;
    o.playerName = r.player;
    o.password = r.password;
    o.playerCount = r.players;
    o.startMoney = r.startMoney;
    for (const HostSeat& s : r.seats) o.savedSeats.push_back({s.name, s.ship, s.out});
    o.port = hostPort_;
    Open(net::Session::Host(std::move(o), WakeFn()));
    if (upnp_) {
      if (!mapper_) mapper_ = std::make_unique<net::PortMapper>(WakeFn(), *upnp_);
      // Uses the port the session reports rather than the one asked for, so it has to come after
      // Open.
      mapper_->Forward(session_->Port());
    }
  }

  void Join(const SessionRow& row, const std::string& player,
            const std::string& password) override {
    Close();
    net::JoinOptions o;
    o.host = row.Address;
    // A row without a port falls back to the search port.
    o.port = row.Port ? row.Port : port_;
    o.playerName = player;
    o.password = password;
    // The game the row showed, and no other that answers there now.
    o.gameId = row.Game;
    Open(net::Session::Join(std::move(o), WakeFn()));
  }

  void Submit(const Command& c) override {
    if (play_) play_->Submit(c);
  }
  int LocalSlot() const override { return play_ ? play_->LocalSlot() : 0; }
  void SendChat(const std::string& typed) override {
    if (play_) play_->SendChat(typed);
  }
  void ChangeToken(int step) override {
    if (play_) play_->ChangeToken(step);
  }
  bool StartAvailable() const override { return play_ && play_->StartAvailable(); }
  void Start() override {
    if (play_) play_->Start();
  }

  void Close() override {
    // The order matters: play_ was built on *session_ and goes first, and IsHost needs the
    // session, so the forwarding is released before the reset. Calling Close again with nothing
    // open does no harm, which Host, Join and the destructor rely on.
    play_.reset();
    if (mapper_ && IsHost()) mapper_->Release();
    if (session_) session_->Close();
    session_.reset();
  }
  bool IsOpen() const override { return session_ != nullptr; }
  bool IsHost() const override { return session_ && session_->IsHost(); }
  std::uint16_t Port() const override { return IsHost() ? session_->Port() : 0; }

  std::vector<NetEvent> Poll() override {
    std::vector<NetEvent> out(pending_.begin(), pending_.end());
    pending_.clear();
    if (finder_) {
      // found_ keeps the last list, so a newly typed address can change the line while the earlier
      // games stay listed.
      if (auto found = finder_->TakeChanged()) found_ = std::move(*found), foundNews_ = true;
    }
    if (foundNews_) {
      foundNews_ = false;
      NetEvent e{NetEvent::Kind::SessionsFound};
      for (const net::SessionInfo& info : found_.sessions) e.sessions.push_back(RowOf(info));
      e.text = badAddress_ ? "Not a host name or address: " + typedText_
                           : SearchNote(found_, typedText_);
      out.push_back(std::move(e));
    }
    if (mapper_) {
      // The router's news is taken even when this instance no longer hosts, so a late answer is
      // discarded instead of showing up in a later lobby.
      if (auto f = mapper_->TakeChanged(); f && IsHost()) {
        out.push_back({NetEvent::Kind::HostNote, {}, {}, 0, HostNote(*f)});
      }
    }
    // Search and router news are delivered even without a session.
    if (!play_) return out;
    bool over = false;
    for (net::SessionEvent& e : play_->Pump()) {
      switch (e.kind) {
        case net::SessionEvent::Kind::Joined:
          out.push_back(RosterEvent(NetEvent::Kind::Joined, e));
          break;
        case net::SessionEvent::Kind::RosterChanged:
        case net::SessionEvent::Kind::Begun:
          out.push_back(RosterEvent(NetEvent::Kind::Roster, e));
          break;
        case net::SessionEvent::Kind::PeerLeft:
          out.push_back({NetEvent::Kind::PlayerGone, {}, {}, e.slot, e.text});
          break;
        case net::SessionEvent::Kind::HostLeft:
          out.push_back({NetEvent::Kind::HostGone, {}, {}, 0, e.text});
          // Closing waits until the loop is done: it destroys play_, and events later in the same
          // batch should still reach the window.
          over = true;
          break;
        case net::SessionEvent::Kind::Refused:
          out.push_back({NetEvent::Kind::Refused, {}, {}, 0, e.text});
          over = true;
          break;
        case net::SessionEvent::Kind::State:
          out.push_back({NetEvent::Kind::StateTaken, {}, {}, 0, e.text});
          break;
        // These kinds concern the game's command traffic and give the window no event; applied
        // commands are reported through the callback set in Open.
        case net::SessionEvent::Kind::Command:
        case net::SessionEvent::Kind::Request:
        case net::SessionEvent::Kind::Answered:
        case net::SessionEvent::Kind::StateAsked:
          break;
      }
    }
    // When the caller handles HostGone or Refused, IsOpen is therefore already false.
    if (over) Close();
    return out;
  }

 private:
  net::Session::WakeFn WakeFn() {
    // wake is looked up at each call, so the window may set it after the link is made. The call
    // may come from any thread.
    return [this] {
      if (wake) wake();
    };
  }
  void Open(std::unique_ptr<net::Session> s) {
    // The session must be stored first, because NetPlay takes a reference to it.
    session_ = std::move(s);
    // The host's game keeps the order; a joiner's applies the host's.
    play_ = std::make_unique<net::NetPlay>(g_, *session_, session_->IsHost() ? &order_ : nullptr);
    play_->SetAfterCommand([this](int by, const Command& c) {
      if (applied) applied(by, c);
    });
    // The folder is asked for once per session, so a later change counts from the next one opened.
    if (logFolder) play_->SetLogFolder(logFolder());
  }

  Game& g_;
  GameOrder& order_;
  std::uint16_t port_;
  std::uint16_t hostPort_;
  bool broadcast_;
  std::optional<net::UpnpOptions> upnp_;
  // Declared before the session: at the end the session closes first, then
  // the forwarding is removed.
  std::unique_ptr<net::PortMapper> mapper_;
  std::unique_ptr<net::Finder> finder_;
  net::FoundSessions found_;
  bool foundNews_ = false;
  std::string typedText_;
  bool badAddress_ = false;
  std::string noteFor_;
  std::unique_ptr<net::Session> session_;
  // Declared after the session, so it is destroyed before the session it refers to, the same order
  // as in Close.
  std::unique_ptr<net::NetPlay> play_;
  std::deque<NetEvent> pending_;
};

}  // namespace

// The caller owns the link and must keep g and order alive as long as it exists.
std::unique_ptr<NetLink> MakeSessionLink(Game& g, GameOrder& order, const SessionPorts& ports) {
  return std::make_unique<SessionLink>(g, order, ports);
}

}  // namespace kelvaro

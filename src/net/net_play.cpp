#include "net/net_play.h"

#include <algorithm>

#include "core/frame.h"
#include "core/game.h"
#include "core/utf8.h"
#include "net/receiver.h"

namespace kelvaro::net {
namespace {

constexpr std::size_t kMaxPlayerName = 10;
// No walk the rules can start lasts this long.
constexpr int kMaxSettleFrames = 100000;

bool LobbyCommand(std::string_view text) {
  for (std::string_view key : {"PLN", "NAM", "PIC", "NPJ", "CHT"}) {
    if (text.starts_with(key)) return true;
  }
  return false;
}

}  // namespace

void SettleWalk(Game& g) {
  for (int frames = 0; g.TokenMoving == 1 && frames < kMaxSettleFrames; ++frames) FrameTick(g);
  FrameTick(g);
}

NetPlay::NetPlay(Game& g, Session& session) : g_(g), session_(session), settle_(SettleWalk) {}

std::vector<SessionEvent> NetPlay::Pump() {
  std::vector<SessionEvent> shown;
  for (SessionEvent& e : session_.Poll()) {
    switch (e.kind) {
      case SessionEvent::Kind::Command:
        // The session's own announcements from the host's slot are not ours.
        if (!sent_.empty() && e.slot == g_.LocalSlot && e.text == sent_.front()) sent_.pop_front();
        if (frozen_) break;
        // A command meets the game in the state every instance reaches:
        // a walk under way is finished first.
        if (g_.NetworkGame && !LobbyCommand(e.text) && settle_) settle_(g_);
        log_.push_back(std::to_string(e.slot) + " " + e.text);
        ReceiveCommand(g_, e.slot, e.text);
        ++applied_;
        if (after_) after_(e);
        break;
      case SessionEvent::Kind::Joined:
      case SessionEvent::Kind::RosterChanged:
        OnRoster(e);
        shown.push_back(std::move(e));
        break;
      case SessionEvent::Kind::HostLeft:
      case SessionEvent::Kind::Refused:
        over_ = true;
        shown.push_back(std::move(e));
        break;
      default:
        shown.push_back(std::move(e));
        break;
    }
  }
  return shown;
}

void NetPlay::OnRoster(const SessionEvent& e) {
  const Roster& r = e.roster;
  if (e.kind == SessionEvent::Kind::Joined) {
    // Everybody plays with the host's start money and count.
    g_.StartMoney = r.startMoney;
    for (TPlayer& p : g_.Players) p.Money = r.startMoney;
    for (int s = 1; s <= 4; ++s) g_.Player(s).Token = static_cast<std::uint8_t>(s);
  } else if (!e.renumbered.empty()) {
    // The players after one who left the lobby move up a slot, with their
    // names and tokens.
    const auto before = g_.Players;
    for (std::size_t old = 0; old < e.renumbered.size() && old < 4; ++old) {
      const int now = e.renumbered[old];
      if (now >= 1 && now <= 4 && now != static_cast<int>(old) + 1) {
        g_.Player(now).Name = before[old].Name;
        g_.Player(now).Token = before[old].Token;
      }
    }
  }
  const int count = static_cast<int>(r.players.size());
  for (const RosterEntry& p : r.players) {
    if (p.slot < 1 || p.slot > 4) continue;
    g_.Player(p.slot).Name.assign(CutText(p.name, kMaxPlayerName, kMaxPlayerName));
    const bool newcomer =
        e.kind == SessionEvent::Kind::RosterChanged &&
        (p.slot > static_cast<int>(e.renumbered.size()) ||
         std::find(e.renumbered.begin(), e.renumbered.end(), p.slot) == e.renumbered.end());
    if (newcomer) g_.Player(p.slot).Token = static_cast<std::uint8_t>(p.slot);
  }
  (void)count;
  g_.PlayerCount = static_cast<std::uint8_t>(r.playerCount);
  g_.LocalSlot = e.slot;
  if (!started_) Announce();
}

// What every instance says when the lobby changes: the host the count, each
// its own name and token.
void NetPlay::Announce() {
  const int s = g_.LocalSlot;
  if (session_.IsHost()) Send("PLN " + std::to_string(g_.PlayerCount));
  Send("NAM " + std::to_string(s) + " " + g_.Player(s).Name.text());
  if (g_.Player(s).Token > 0) {
    Send("PIC " + std::to_string(s) + " " + std::to_string(g_.Player(s).Token));
  }
}

void NetPlay::Send(std::string_view text) {
  sent_.emplace_back(text);
  session_.Send(text);
}

void NetPlay::ChangeToken(int step) {
  const int s = g_.LocalSlot;
  if (s < 1 || s > 4) return;
  int t = g_.Player(s).Token;
  if (step < 0) {
    t = t <= 1 ? 6 : t - 1;
  } else {
    t = t >= 6 ? 1 : t + 1;
  }
  g_.Player(s).Token = static_cast<std::uint8_t>(t);
  Send("PIC " + std::to_string(s) + " " + std::to_string(t));
}

bool NetPlay::StartAvailable() const {
  const int s = g_.LocalSlot;
  if (started_ || s < 1 || s > 4) return false;
  return static_cast<int>(session_.roster().players.size()) == g_.PlayerCount &&
         g_.Player(s).Token > 0;
}

void NetPlay::Start(std::string_view playerName) {
  if (started_) return;
  started_ = true;
  const int s = g_.LocalSlot;
  if (session_.IsHost()) Send("PLN " + std::to_string(g_.PlayerCount));
  const std::string name(CutText(playerName, kMaxPlayerName, kMaxPlayerName));
  g_.Player(s).Name.assign(name);
  Send("NAM " + std::to_string(s) + " " + name);
  Send("NPJ ");
  Send("PIC " + std::to_string(s) + " " + std::to_string(g_.Player(s).Token));
  for (TPlayer& p : g_.Players) p.Human = 1;
  g_.NetworkGame = 1;
  g_.NoGameRunning = 0;
}

bool NetPlay::EveryoneStarted() const {
  return g_.StartedCount >= g_.PlayerCount;
}

void NetPlay::SendChat(std::string_view typed) {
  const int s = g_.LocalSlot;
  if (s < 1 || s > 4) return;
  const std::string said = g_.Player(s).Name.text() + ": " + std::string(typed);
  // The line shown is cut to the chat's length, between two characters.
  Send("CHT " + std::string(CutText(said, std::string_view::npos, kMaxChatLine)));
}

}  // namespace kelvaro::net

#include "net/net_play.h"

#include <algorithm>

#include "core/cards.h"
#include "core/game.h"
#include "core/utf8.h"

namespace kelvaro::net {
namespace {}  // namespace

NetPlay::NetPlay(Game& g, Session& session, std::uint64_t seed)
    : g_(g), session_(session), random_(seed) {}

std::vector<SessionEvent> NetPlay::Pump() {
  std::vector<SessionEvent> shown;
  for (SessionEvent& e : session_.Poll()) {
    switch (e.kind) {
      case SessionEvent::Kind::Command:
        // The session's own announcements from the host's slot are not ours.
        if (!sent_.empty() && e.slot == localSlot_ && e.text == sent_.front()) sent_.pop_front();
        if (frozen_) break;
        log_.push_back(std::to_string(e.slot) + " " + e.text);
        {
          const Decoded d = DecodeCommand(e.text);
          ++applied_;
          if (d.receipt != Receipt::Performed ||
              Perform(g_, e.slot, d.command) != Receipt::Performed) {
            break;
          }
          if (after_) after_(e.slot, d.command);
        }
        DealDueCard();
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
    g_.Player(p.slot).Name.assign(CutText(p.name, kPlayerNameMax, kPlayerNameMax));
    const bool newcomer =
        e.kind == SessionEvent::Kind::RosterChanged &&
        (p.slot > static_cast<int>(e.renumbered.size()) ||
         std::find(e.renumbered.begin(), e.renumbered.end(), p.slot) == e.renumbered.end());
    if (newcomer) g_.Player(p.slot).Token = static_cast<std::uint8_t>(p.slot);
  }
  (void)count;
  g_.PlayerCount = static_cast<std::uint8_t>(r.playerCount);
  localSlot_ = e.slot;
  if (!started_) Announce();
}

// What every instance says when the lobby changes: the host the count, each
// its own name and token.
void NetPlay::Announce() {
  const int s = localSlot_;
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

void NetPlay::Submit(const Command& c) {
  Command filled = c;
  if (filled.key == CommandKey::DIC && filled.a == 0) {
    filled.a = random_.Range(1, 6);
    filled.b = random_.Range(1, 6);
  }
  Send(EncodeCommand(filled));
}

void NetPlay::DealDueCard() {
  // Only the computer of the player on turn draws, once its own commands are
  // all back: the card travels in the order like any command.
  if (!sent_.empty() || localSlot_ != g_.CurrentPlayer) return;
  if (TCardDeck* deck = DueDeck(g_)) {
    const bool news = deck == &g_.NewsDeck;
    Send(EncodeCommand(
        MakeCommand(news ? CommandKey::CHS : CommandKey::CHN, PickCard(random_, *deck))));
  }
}

void NetPlay::ChangeToken(int step) {
  const int s = localSlot_;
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
  const int s = localSlot_;
  if (started_ || s < 1 || s > 4) return false;
  return static_cast<int>(session_.roster().players.size()) == g_.PlayerCount &&
         g_.Player(s).Token > 0;
}

void NetPlay::Start(std::string_view playerName) {
  if (started_) return;
  started_ = true;
  const int s = localSlot_;
  if (session_.IsHost()) Send("PLN " + std::to_string(g_.PlayerCount));
  const std::string name(CutText(playerName, kPlayerNameMax, kPlayerNameMax));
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
  const int s = localSlot_;
  if (s < 1 || s > 4) return;
  const std::string said = g_.Player(s).Name.text() + ": " + std::string(typed);
  // The line shown is cut to the chat's length, between two characters.
  Send("CHT " + std::string(CutText(said, std::string_view::npos, kChatLineMax)));
}

}  // namespace kelvaro::net

#include "core/order.h"

#include "core/cards.h"
#include "core/game.h"
#include "core/property.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

// No chain of commands the order gives after one applied command is longer
// (the computer's offer to the bank is the longest: a mode and ten lands).
constexpr int kMaxFollowUps = 64;

}  // namespace

GameOrder::GameOrder(Game& g, Pacing& pace, std::uint64_t seed)
    : g_(g), pace_(pace), random_(seed) {}

Receipt GameOrder::Request(int by, Command c) {
  if (!PlayerMayAsk(DefOf(c.key))) return Receipt::NotAllowed;
  return Apply(by, c);
}

Receipt GameOrder::Give(int by, const Command& c) {
  return Apply(by, c);
}

Receipt GameOrder::Apply(int by, Command c) {
  if (c.key == CommandKey::DIC && c.a == 0) {
    // Drawn only for a roll that is open now, so a refused click costs the
    // dice nothing and every game of one seed rolls alike.
    if (!SenderAllowed(g_, c, by)) return Receipt::NotAllowed;
    if (!CommandOpen(g_, by, MakeCommand(c.key, 1, 1))) return Receipt::Refused;
    c.a = random_.Range(1, 6);
    c.b = random_.Range(1, 6);
  }
  const Receipt r = Perform(g_, by, c);
  if (r != Receipt::Performed) return r;
  if (passOn) passOn(by, c);
  if (applied) applied(by, c);
  FollowUp(&c);
  return r;
}

void GameOrder::FollowUp(const Command* last) {
  // Nested calls (a follow-up's own follow-ups) are taken by the outer loop.
  if (depth_ > 0) return;
  ++depth_;
  Command previous;
  if (last) previous = *last;
  const Command* looked = last ? &previous : nullptr;
  for (int i = 0; i < kMaxFollowUps; ++i) {
    // A landing asked for a card: it is drawn and dealt before anyone looks.
    if (TCardDeck* deck = DueDeck(g_)) {
      const bool news = deck == &g_.NewsDeck;
      const Command card =
          MakeCommand(news ? CommandKey::CHS : CommandKey::CHN, PickCard(random_, *deck));
      if (Apply(g_.CurrentPlayer, card) != Receipt::Performed) break;
      previous = card;
      looked = &previous;
      continue;
    }
    const auto move = computer_.Next(g_, pace_, looked);
    if (!move || Apply(move->by, move->command) != Receipt::Performed) break;
    previous = move->command;
    looked = &previous;
  }
  --depth_;
}

void GameOrder::PauseOver(Pause pause) {
  if (const auto move = computer_.Fired(g_, pace_, pause)) {
    if (Apply(move->by, move->command) == Receipt::Performed) return;
  }
  // Nothing was applied: the computer looks again all the same.
  FollowUp(nullptr);
}

void GameOrder::ComputerLooks() {
  UpdateGroupComplete(g_);
  SettleTurn(g_);
  FollowUp(nullptr);
}

void GameOrder::Forget() {
  computer_.Forget(pace_);
}

}  // namespace kelvaro

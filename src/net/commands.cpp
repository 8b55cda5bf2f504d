#include "net/commands.h"

#include <array>
#include <string>

#include "core/actions.h"
#include "core/cards.h"
#include "core/chat.h"
#include "core/checks.h"
#include "core/debts.h"
#include "core/game.h"
#include "core/trade.h"
#include "core/turn.h"
#include "core/utf8.h"
#include "net/command_args.h"
#include "net/property_commands.h"

namespace kelvaro {
namespace {

Receipt SetPlayerCount(Game& g, int, std::string_view text) {
  const auto n = InRange(DigitAt(text, 5), 2, 4);
  if (!n) return Receipt::BadArgument;
  if (!CanSetPlayerCount(g, *n)) return Receipt::Refused;
  g.PlayerCount = static_cast<std::uint8_t>(*n);
  // TODO(sessions): the lobby's Start becomes available once n names have
  // joined and this instance's token is chosen.
  return Receipt::Performed;
}

Receipt SetName(Game& g, int sender, std::string_view text) {
  const auto slot = InRange(DigitAt(text, 5), 1, 4);
  if (!slot) return Receipt::BadArgument;
  // An instance names its own player only.
  if (!CanNamePlayer(g, *slot, sender)) return Receipt::Refused;
  g.Player(*slot).Name.assign(CutText(RestFrom(text, 7), 10, 10));
  return Receipt::Performed;
}

Receipt SetToken(Game& g, int sender, std::string_view text) {
  const auto slot = InRange(DigitAt(text, 5), 1, 4);
  const auto token = InRange(NumberFrom(text, 7), 1, 6);
  if (!slot || !token) return Receipt::BadArgument;
  if (!CanPickToken(g, *slot, sender)) return Receipt::Refused;
  // This instance set its own token before sending.
  if (*slot == g.LocalSlot) return Receipt::Performed;
  g.Player(*slot).Token = static_cast<std::uint8_t>(*token);
  return Receipt::Performed;
}

Receipt PlayerStarted(Game& g, int, std::string_view) {
  if (!CanMarkStarted(g)) return Receipt::Refused;
  g.StartedCount += 1;
  return Receipt::Performed;
}

Receipt Roll(Game& g, int, std::string_view text) {
  const auto d1 = InRange(DigitAt(text, 5), 1, 6);
  const auto d2 = InRange(DigitAt(text, 6), 1, 6);
  if (!d1 || !d2) return Receipt::BadArgument;
  if (!CanRollDice(g)) return Receipt::Refused;
  RollDice(g, false, *d1, *d2);
  return Receipt::Performed;
}

template <TGameAction A, bool (*Check)(const Game&)>
Receipt TriggerAction(Game& g, int, std::string_view) {
  if (!Check(g)) return Receipt::Refused;
  Trigger(g, A);
  return Receipt::Performed;
}

Receipt Finish(Game& g, int, std::string_view) {
  if (!CanFinishTurn(g)) return Receipt::Refused;
  FinishTurn(g);
  return Receipt::Performed;
}

template <bool News>
Receipt DealCard(Game& g, int, std::string_view text) {
  const auto card = InRange(NumberFrom(text, 5), 1, 10);
  if (!card) return Receipt::BadArgument;
  if (!CanDealCard(g, News)) return Receipt::Refused;
  ShowCard(g, News ? g.NewsDeck : g.AlienDeck, *card);
  return Receipt::Performed;
}

Receipt Chat(Game& g, int, std::string_view text) {
  // Cut before copying: a peer's line may be any length.
  ReceiveChatLine(g, std::string(CutText(RestFrom(text, 5), std::string_view::npos, kChatLineMax)));
  return Receipt::Performed;
}

// A player left after the start ("LFT ", from the host's slot only, which
// speaks for the session). Every instance applies it at the same point of the
// one order, so what follows is the same everywhere: the squares go back to
// the bank, a trade or build screen the leaver takes part in closes, and when
// the leaver is on turn the turn passes; one player left wins.
Receipt Left(Game& g, int sender, std::string_view text) {
  const auto player = InRange(DigitAt(text, 5), 1, 4);
  // The host never leaves a running game this way (its leaving ends it).
  if (!player || *player == sender || *player > g.PlayerCount) return Receipt::BadArgument;
  const bool wasIn = g.Player(*player).Bankrupt == 0;
  PlayerLeft(g, *player);
  const bool onTurn = g.CurrentPlayer == *player;
  const bool inTrade = onTurn || g.PartnerSide.Player == *player;
  if (g.TurnScreen == ssTrade && inTrade) {
    g.ProposalPending = 0;
    CancelTrade(g);
  }
  if (g.TurnScreen == ssBuild && onTurn) g.TurnScreen = ssBoard;
  if (!wasIn || g.Winner != 0) return Receipt::Performed;
  int remaining = 0;
  for (int q = 1; q <= g.PlayerCount; ++q) remaining += g.Player(q).Bankrupt == 0 ? 1 : 0;
  if (onTurn || remaining < 2) {
    // Whatever the leaver had on screen goes with the turn.
    for (TGameAction a : {actBuyLand, actCardOK}) g.Actions[a] = TActionFlags{};
    g.TokenMoving = 0;
    g.CardMove = 0;
    g.MovingBack = 0;
    // Passing the turn skips the leaver; with one player left (on turn or
    // not) it comes back to that player and declares the winner.
    NextPlayer(g);
  }
  return Receipt::Performed;
}

constexpr std::array kTable{
    // Lobby and start-up: each instance speaks for itself.
    CommandRow{"PLN", SenderRule::Anyone, SetPlayerCount},
    CommandRow{"NAM", SenderRule::Anyone, SetName},
    CommandRow{"PIC", SenderRule::Anyone, SetToken},
    CommandRow{"NPJ", SenderRule::Anyone, PlayerStarted},
    // The turn.
    CommandRow{"DIC", SenderRule::CurrentPlayer, Roll},
    CommandRow{"NXT", SenderRule::CurrentPlayer, TriggerAction<actNext, CanEndTurn>},
    CommandRow{"BUY", SenderRule::CurrentPlayer, TriggerAction<actBuyLand, CanBuyLand>},
    CommandRow{"PAY", SenderRule::CurrentPlayer, TriggerAction<actPay, CanPayRelease>},
    CommandRow{"WAI", SenderRule::CurrentPlayer, TriggerAction<actWait, CanWaitTurn>},
    CommandRow{"CRD", SenderRule::CurrentPlayer, TriggerAction<actUseCard, CanUseReleaseCard>},
    CommandRow{"OKB", SenderRule::CurrentPlayer, TriggerAction<actCardOK, CanConfirmCard>},
    CommandRow{"FIN", SenderRule::CurrentPlayer, Finish},
    CommandRow{"CHN", SenderRule::CurrentPlayer, DealCard<false>},
    CommandRow{"CHS", SenderRule::CurrentPlayer, DealCard<true>},
    CommandRow{"TRD", SenderRule::CurrentPlayer, TriggerAction<actTrade, CanOpenTrade>},
    // The trade screen: the current player builds the offer; the partner
    // answers a pending proposal.
    CommandRow{"TRS", SenderRule::CurrentPlayer, TradeSelect},
    CommandRow{"TRM", SenderRule::CurrentPlayer, TradeMortgage},
    CommandRow{"TRU", SenderRule::CurrentPlayer, TradePayOff},
    CommandRow{"TM1", SenderRule::CurrentPlayer, TradeOwnMoney},
    CommandRow{"TM2", SenderRule::CurrentPlayer, TradePartnerMoney},
    CommandRow{"TRL", SenderRule::CurrentPlayer, TradePreviousPartner},
    CommandRow{"TRR", SenderRule::CurrentPlayer, TradeNextPartner},
    CommandRow{"TRP", SenderRule::CurrentPlayer, TradePropose},
    CommandRow{"TRO", SenderRule::CurrentOrPartner, TradeExecute},
    CommandRow{"TRC", SenderRule::CurrentOrPartner, TradeCancel},
    // The build screen.
    CommandRow{"BLH", SenderRule::CurrentPlayer, BuildSelect},
    CommandRow{"BLD", SenderRule::CurrentPlayer, BuildApply},
    CommandRow{"BLC", SenderRule::CurrentPlayer, BuildClose},
    // Anyone may chat; every remaining instance announces a leaver.
    CommandRow{"CHT", SenderRule::Anyone, Chat},
    CommandRow{"LFT", SenderRule::Host, Left},
};

}  // namespace

std::span<const CommandRow> CommandTable() {
  return kTable;
}

bool SenderAllowed(const Game& g, SenderRule rule, int sender) {
  switch (rule) {
    case SenderRule::Anyone:
      return true;
    case SenderRule::Host:
      return sender == kHostSlot;
    case SenderRule::CurrentPlayer:
      return sender == g.CurrentPlayer;
    case SenderRule::CurrentOrPartner:
      return sender == g.CurrentPlayer ||
             (g.ProposalPending != 0 && sender == g.PartnerSide.Player);
  }
  return false;
}

}  // namespace kelvaro

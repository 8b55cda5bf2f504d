#include "net/commands.h"

#include <array>
#include <string>

#include "core/actions.h"
#include "core/cards.h"
#include "core/chat.h"
#include "core/checks.h"
#include "core/debts.h"
#include "core/game.h"
#include "core/turn.h"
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
  g.Player(*slot).Name.assign(RestFrom(text, 7));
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
  ReceiveChatLine(g, std::string(RestFrom(text, 5).substr(0, kChatLineMax)));
  return Receipt::Performed;
}

Receipt Left(Game& g, int sender, std::string_view text) {
  const auto player = InRange(DigitAt(text, 5), 1, 4);
  if (!player) return Receipt::BadArgument;
  // TODO(sessions): accept it only for a player the session reported gone;
  // until then, no instance may announce its own player's departure.
  if (*player == sender) return Receipt::Refused;
  PlayerLeft(g, *player);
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
    CommandRow{"LFT", SenderRule::Anyone, Left},
};

}  // namespace

std::span<const CommandRow> CommandTable() {
  return kTable;
}

bool SenderAllowed(const Game& g, SenderRule rule, int sender) {
  switch (rule) {
    case SenderRule::Anyone:
      return true;
    case SenderRule::CurrentPlayer:
      return sender == g.CurrentPlayer;
    case SenderRule::CurrentOrPartner:
      return sender == g.CurrentPlayer ||
             (g.ProposalPending != 0 && sender == g.PartnerSide.Player);
  }
  return false;
}

}  // namespace kelvaro

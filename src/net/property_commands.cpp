/*
 * Carries out the trade and build commands. A handler with arguments first reads its digits from
 * the text, then each asks a Can check whether the game's state offers the action, and only then
 * is Game changed. Digit positions count from 1, so arguments start at 5, behind the
 * four-character prefix. Only TradeExecute and TradeCancel look at the sender.
 */
#include "net/property_commands.h"

#include "core/checks.h"
#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "net/command_args.h"

namespace kelvaro {
namespace {

// "TM1 "/"TM2 ": thousands, hundreds and tens; the units digit is never read.
std::optional<int> OfferAmount(std::string_view text) {
  // "TM1 1257" reads 125 and gives 1250, so money moves in steps of ten.
  const auto d = DigitsAt(text, 5, 3);
  if (!d) return std::nullopt;
  return *d * 10;
}

}  // namespace

Receipt TradeSelect(Game& g, int, std::string_view text) {
  // "TRS 207" is player 2, square 7. A missing digit and a value out of range both end as an empty
  // optional, so one test covers them.
  const auto player = InRange(DigitAt(text, 5), 0, 4);
  const auto square = InRange(DigitsAt(text, 6, 2), 0, kSquareCount - 1);
  if (!player || !square) return Receipt::BadArgument;
  if (!CanTradeSelect(g, *player)) return Receipt::Refused;
  TradeClick(g, *player, *square);  // a land that cannot be offered stays off
  return Receipt::Performed;
}

Receipt TradeMortgage(Game& g, int, std::string_view) {
  if (!CanSetMortgageMode(g)) return Receipt::Refused;
  SetMortgageMode(g, 1);
  return Receipt::Performed;
}

Receipt TradePayOff(Game& g, int, std::string_view) {
  if (!CanSetMortgageMode(g)) return Receipt::Refused;
  SetMortgageMode(g, 0);
  return Receipt::Performed;
}

namespace {

// The side comes from which command arrived, not from who sent it.
Receipt OfferMoney(Game& g, int side, std::string_view text) {
  const auto amount = OfferAmount(text);
  if (!amount) return Receipt::BadArgument;
  if (!CanStepOfferMoney(g, side, *amount)) return Receipt::Refused;
  AddOfferMoney(g, side, *amount);
  return Receipt::Performed;
}

}  // namespace

Receipt TradeOwnMoney(Game& g, int, std::string_view text) {
  return OfferMoney(g, kOwnSide, text);
}

Receipt TradePartnerMoney(Game& g, int, std::string_view text) {
  return OfferMoney(g, kPartnerSide, text);
}

Receipt TradePreviousPartner(Game& g, int, std::string_view) {
  if (!CanChangePartner(g)) return Receipt::Refused;
  PreviousPartner(g);
  return Receipt::Performed;
}

Receipt TradeNextPartner(Game& g, int, std::string_view) {
  if (!CanChangePartner(g)) return Receipt::Refused;
  NextPartner(g);
  return Receipt::Performed;
}

Receipt TradePropose(Game& g, int, std::string_view) {
  if (!CanProposeTrade(g)) return Receipt::Refused;
  ProposeTrade(g);
  return Receipt::Performed;
}

Receipt TradeExecute(Game& g, int sender, std::string_view) {
  if (!CanExecuteTrade(g, sender)) return Receipt::Refused;
  ExecuteTrade(g);
  // Cleared after ExecuteTrade, so the flag still stands while the trade runs.
  g.ProposalPending = 0;
  return Receipt::Performed;
}

Receipt TradeCancel(Game& g, int sender, std::string_view) {
  if (!CanCancelTrade(g, sender)) return Receipt::Refused;
  CancelTrade(g);
  return Receipt::Performed;
}

Receipt BuildSelect(Game& g, int, std::string_view text) {
  const auto square = InRange(DigitsAt(text, 5, 2), 0, kSquareCount - 1);
  if (!square) return Receipt::BadArgument;
  if (!CanSelectBuild(g, *square)) return Receipt::Refused;
  // The choice is stored in Game because the BuildApply message carries a count but no square.
  g.SelectedSquare = *square;
  g.TurnScreen = ssBuild;
  return Receipt::Performed;
}

Receipt BuildApply(Game& g, int, std::string_view text) {
  // The test below asks whether a digit was read, not whether it is nonzero: "BLD 0" goes on to
  // CanApplyBuild with 0.
  const auto n = InRange(DigitAt(text, 5), 0, kMaxHouses);
  if (!n) return Receipt::BadArgument;
  if (!CanApplyBuild(g, *n)) return Receipt::Refused;
  ApplyBuild(g, *n);
  return Receipt::Performed;
}

Receipt BuildClose(Game& g, int, std::string_view) {
  if (!CanCloseBuild(g)) return Receipt::Refused;
  g.TurnScreen = ssBoard;
  return Receipt::Performed;
}

}  // namespace kelvaro

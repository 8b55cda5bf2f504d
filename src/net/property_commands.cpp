#include "net/property_commands.h"

#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "net/command_args.h"

namespace kelvaro {
namespace {

// "TM1 "/"TM2 ": thousands, hundreds and tens; the units digit is never read.
std::optional<int> OfferAmount(std::string_view text) {
  const auto d = DigitsAt(text, 5, 3);
  if (!d) return std::nullopt;
  return *d * 10;
}

}  // namespace

bool TradeSelect(Game& g, int, std::string_view text) {
  const auto player = InRange(DigitAt(text, 5), 0, 4);
  const auto square = InRange(DigitsAt(text, 6, 2), 0, kSquareCount - 1);
  if (!player || !square) return false;
  TradeClick(g, *player, *square);
  return true;
}

bool TradeMortgage(Game& g, int, std::string_view) {
  SetMortgageMode(g, 1);
  return true;
}

bool TradePayOff(Game& g, int, std::string_view) {
  SetMortgageMode(g, 0);
  return true;
}

bool TradeOwnMoney(Game& g, int, std::string_view text) {
  const auto amount = OfferAmount(text);
  if (!amount) return false;
  AddOfferMoney(g, kOwnSide, *amount);
  return true;
}

bool TradePartnerMoney(Game& g, int, std::string_view text) {
  const auto amount = OfferAmount(text);
  if (!amount) return false;
  AddOfferMoney(g, kPartnerSide, *amount);
  return true;
}

bool TradePreviousPartner(Game& g, int, std::string_view) {
  PreviousPartner(g);
  return true;
}

bool TradeNextPartner(Game& g, int, std::string_view) {
  NextPartner(g);
  return true;
}

bool TradePropose(Game& g, int, std::string_view) {
  ProposeTrade(g);
  return true;
}

bool TradeExecute(Game& g, int, std::string_view) {
  ExecuteTrade(g);
  g.ProposalPending = 0;
  return true;
}

bool TradeCancel(Game& g, int, std::string_view) {
  CancelTrade(g);
  return true;
}

bool BuildSelect(Game& g, int, std::string_view text) {
  const auto square = InRange(DigitsAt(text, 5, 2), 0, kSquareCount - 1);
  if (!square) return false;
  g.SelectedSquare = *square;
  g.ScreenState = ssBuild;
  return true;
}

bool BuildApply(Game& g, int, std::string_view text) {
  const auto n = InRange(DigitAt(text, 5), 0, kMaxHouses);
  if (!n) return false;
  ApplyBuild(g, *n);
  return true;
}

bool BuildClose(Game& g, int, std::string_view) {
  g.ScreenState = ssBoard;
  return true;
}

}  // namespace kelvaro

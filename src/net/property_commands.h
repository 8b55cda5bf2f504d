// The trade and build rows of the command table.
#pragma once

#include <string_view>

#include "net/receiver.h"

namespace kelvaro {

struct Game;

// Each performs its command when it is offered (core/checks.h); otherwise
// BadArgument or Refused, changing nothing.
Receipt TradeSelect(Game& g, int sender, std::string_view text);           // "TRS " p ss
Receipt TradeMortgage(Game& g, int sender, std::string_view text);         // "TRM "
Receipt TradePayOff(Game& g, int sender, std::string_view text);           // "TRU "
Receipt TradeOwnMoney(Game& g, int sender, std::string_view text);         // "TM1 " dddd
Receipt TradePartnerMoney(Game& g, int sender, std::string_view text);     // "TM2 " dddd
Receipt TradePreviousPartner(Game& g, int sender, std::string_view text);  // "TRL "
Receipt TradeNextPartner(Game& g, int sender, std::string_view text);      // "TRR "
Receipt TradePropose(Game& g, int sender, std::string_view text);          // "TRP "
Receipt TradeExecute(Game& g, int sender, std::string_view text);          // "TRO "
Receipt TradeCancel(Game& g, int sender, std::string_view text);           // "TRC "
Receipt BuildSelect(Game& g, int sender, std::string_view text);           // "BLH " ss
Receipt BuildApply(Game& g, int sender, std::string_view text);            // "BLD " n
Receipt BuildClose(Game& g, int sender, std::string_view text);            // "BLC "

}  // namespace kelvaro

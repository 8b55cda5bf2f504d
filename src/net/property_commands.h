// The trade and build rows of the command table.
#pragma once

#include <string_view>

namespace kelvaro {

struct Game;

// Each performs its command; false, changing nothing, on a missing or
// out-of-range argument.
bool TradeSelect(Game& g, int sender, std::string_view text);           // "TRS " p ss
bool TradeMortgage(Game& g, int sender, std::string_view text);         // "TRM "
bool TradePayOff(Game& g, int sender, std::string_view text);           // "TRU "
bool TradeOwnMoney(Game& g, int sender, std::string_view text);         // "TM1 " dddd
bool TradePartnerMoney(Game& g, int sender, std::string_view text);     // "TM2 " dddd
bool TradePreviousPartner(Game& g, int sender, std::string_view text);  // "TRL "
bool TradeNextPartner(Game& g, int sender, std::string_view text);      // "TRR "
bool TradePropose(Game& g, int sender, std::string_view text);          // "TRP "
bool TradeExecute(Game& g, int sender, std::string_view text);          // "TRO "
bool TradeCancel(Game& g, int sender, std::string_view text);           // "TRC "
bool BuildSelect(Game& g, int sender, std::string_view text);           // "BLH " ss
bool BuildApply(Game& g, int sender, std::string_view text);            // "BLD " n
bool BuildClose(Game& g, int sender, std::string_view text);            // "BLC "

}  // namespace kelvaro

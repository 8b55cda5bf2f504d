// Trade between players and with the bank.
#pragma once

namespace kelvaro {

struct Game;

// actTrade. TODO(trade): the offer set-up and the computer's part come with
// the trade rules; for now it only opens the trade screen.
void OpenTrade(Game& g);

}  // namespace kelvaro

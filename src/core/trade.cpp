#include "core/trade.h"

#include "core/game.h"

namespace kelvaro {

void OpenTrade(Game& g) {
  g.ScreenState = ssTrade;
}

}  // namespace kelvaro

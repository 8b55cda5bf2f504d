// The trade screen: its frame, the hit test of its controls, and the offered
// lands' pictures gliding from their squares to their places in the offer.
#pragma once

#include "core/trade.h"

namespace kelvaro {

struct Ui;

void DrawTradeScreen(Ui& ui);

// The shown control under the pointer, None when there is none.
TradeButton TradeButtonAt(const Ui& ui, int x, int y);

// A land joined side 1 (own) or 2 (partner): its picture starts at its square.
void AddTradePicture(Ui& ui, int side, int square);
void ClearTradePictures(Ui& ui, int side);

// One step of the glide; false once every picture stands in its place.
bool TradeGlideTick(Ui& ui);

// Where picture k (0-based) of a side comes to rest.
struct TradeSlot {
  int x, y;
};
TradeSlot TradeSlotOf(int side, int k);

}  // namespace kelvaro

// The trade screen: its frame, the hit test of its controls, and the offered
// lands' pictures gliding from their squares to their places in the offer.
#pragma once

#include "core/trade.h"

namespace kelvaro {

struct Ui;

void DrawTradeScreen(Ui& ui);

// The shown control under the pointer, None when there is none.
TradeButton TradeButtonAt(const Ui& ui, int x, int y);

// Whether a player not on turn may click at (x, y): nowhere but off the
// controls, and the partner answering an offer on OK and Cancel.
bool TradeScreenClickable(const Ui& ui, int x, int y);

// The player the trade screen is shown to: this computer's player in a
// network game; at a shared table the player on turn, or the person a
// pending offer waits for.
int TradeViewer(const Ui& ui);

// The screen's viewer is the trade's partner: it shows the offer from her
// side (what she gives on the left, what she gets on the right).
bool PartnerView(const Ui& ui);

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

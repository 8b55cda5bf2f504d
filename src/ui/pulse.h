// The pulse that fades the current player's token and card on the board and
// highlights the trade and build screens' choices. The board and the two
// property screens step it differently.
#pragma once

namespace kelvaro {

struct Ui;

// The board's step, once per frame after the current token is blended: 20 a
// step between 150 and 235, one frame of pause at each turn.
void AdvanceBoardPulse(Ui& ui);
// The trade and build screens' step, at the start of each of their frames.
void AdvanceScreenPulse(Ui& ui);

}  // namespace kelvaro

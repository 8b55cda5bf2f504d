// Trade between players and with the bank: the offer and its operations.
// The offered-land pictures belong to the screen; the rules tell the shell
// when a land joins a side or a side is emptied.
#pragma once

namespace kelvaro {

struct Game;

inline constexpr int kMaxOfferLands = 10;
inline constexpr unsigned kProposeDelay = 2000;  // ms the computer thinks about an offer

// The two sides of the offer, as the shell hears of them.
inline constexpr int kOwnSide = 1;
inline constexpr int kPartnerSide = 2;

// The trade screen's controls, as the screen's hit test reports them.
enum class TradeButton {
  None,
  Mortgage,
  PayOff,
  Own1000,
  Own500,
  Own200,
  Own100,
  Own50,
  Own10,
  Partner1000,
  Partner500,
  Partner200,
  Partner100,
  Partner50,
  Partner10,
  Left,
  Right,
  OK,
  Cancel,
};

// actTrade: a fresh offer with the bank; a computer fills its own.
void OpenTrade(Game& g);

// The square under the cursor if it is ownable and `player` owns it, else 0.
// `squareUnderCursor` is the square whose board picture holds the cursor
// strictly inside, -1 when none.
int OwnedSquareUnderMouse(const Game& g, int player, int squareUnderCursor);

// A click on the trade screen: locally it performs the controls, in a network
// game it sends their commands from the instances allowed to.
void TradeScreenClick(Game& g, int squareUnderCursor, TradeButton button);

// "TRS ": offer `square` (0 = none) of `player`, then the mode or money button
// under the cursor (None on receivers: the current player's instance sends
// those as commands of their own).
void TradeClick(Game& g, int player, int square, TradeButton button = TradeButton::None);

// Puts the square on the side of `player`, or takes it off again when it is
// on already; refusals are silent.
void AddLandToOffer(Game& g, int square, int player);

void PreviousPartner(Game& g);  // left arrow, "TRL "
void NextPartner(Game& g);      // right arrow, "TRR "

// Empties the own side and both sums; 1 = mortgage, 0 = pay off.
void SetMortgageMode(Game& g, int mode);

// A money button: adds `amount` to the side when its player can cover it.
bool MoneyStep(Game& g, int side, int amount);
// "TM1 "/"TM2 " once the receiver's check passed (CanStepOfferMoney).
void AddOfferMoney(Game& g, int side, int amount);

void ProposeTrade(Game& g);  // "TRP "
void ExecuteTrade(Game& g);  // OK, "TRO "
void CancelTrade(Game& g);   // "TRC "

// The computer partner's answer, 2 s after ExecuteTrade.
void Timer_ProposeTimer(Game& g);

// The bank's settlement of the offer (mortgage or pay off), back to the board.
void SettleWithBank(Game& g);

}  // namespace kelvaro

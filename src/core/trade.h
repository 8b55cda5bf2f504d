// Trade between players and with the bank: the offer and its operations.
// The offered-land pictures belong to the screen; the rules tell the shell
// when a land joins a side or a side is emptied.
#pragma once

namespace kelvaro {

struct Game;

inline constexpr int kMaxOfferLands = 10;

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

// actTrade: a fresh offer with the bank.
void OpenTrade(Game& g);

// The square under the cursor if it is ownable and `player` owns it, else 0.
// `squareUnderCursor` is the square whose board picture holds the cursor
// strictly inside, -1 when none.
int OwnedSquareUnderMouse(const Game& g, int player, int squareUnderCursor);

// Puts the square on the side of `player`, or takes it off again when it is
// on already; refusals are silent.
void AddLandToOffer(Game& g, int square, int player);

void PreviousPartner(Game& g);  // left arrow, "TRL "
void NextPartner(Game& g);      // right arrow, "TRR "

// Empties the own side and both sums; 1 = mortgage, 0 = pay off.
void SetMortgageMode(Game& g, int mode);

// "TM1 "/"TM2 " once the check passed (CanStepOfferMoney).
void AddOfferMoney(Game& g, int side, int amount);

void ProposeTrade(Game& g);  // "TRP "
// OK, "TRO ": the trade with the bank or a human partner is done; a computer
// partner makes up its mind (ComputerAccepts) and answers later ("CPA ").
void ExecuteTrade(Game& g);
void CancelTrade(Game& g);  // "TRC "

// "CPA ": the computer partner's answer; the trade screen closes.
void ComputerPartnerAnswers(Game& g);

// The bank's settlement of the offer (mortgage or pay off), back to the board.
void SettleWithBank(Game& g);

}  // namespace kelvaro

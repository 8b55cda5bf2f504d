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

// An offer that waits for its partner's answer (ProposalPending) is frozen:
// nothing may change it until the partner answers or the proposer withdraws
// it, so the partner's OK carries out exactly the offer he was shown.
bool OfferFrozen(const Game& g);

// The person a pending offer waits for (its partner, a human player), 0 when
// none: at a shared table the trade screen turns to him and his OK or
// Cancel answers.
int AskedPerson(const Game& g);

// "TRP ": the offer goes to a player partner, who answers from his seat.
void ProposeTrade(Game& g);
// OK, "TRO " of the player on turn: the trade with the bank is done; a
// computer partner makes up its mind (ComputerAccepts) and answers after a
// pause ("CPA "), the offer frozen meanwhile; with a human partner the offer
// is carried out as it stands.
void ExecuteTrade(Game& g);
// The partner's OK ("TRO " from his seat) to the pending offer: it is
// carried out and the board comes back.
void AcceptTrade(Game& g);
// The partner's Cancel ("TRC " from his seat): the offer stays on the screen,
// no longer pending, to be changed and proposed again.
void RefuseTrade(Game& g);
// The proposer's Cancel while the offer waits: taken back, and left on the
// screen to be changed.
void WithdrawTrade(Game& g);
void CancelTrade(Game& g);  // "TRC " with nothing pending: back to the board

// "CPA ": the computer partner's answer. An accepted offer is carried out
// and the board comes back; a refused one stays on the screen.
void ComputerPartnerAnswers(Game& g);

// A mark of the offer as it stands (both sides' players, lands and money),
// 1..kOfferMarkMax: the partner's OK carries the mark of the offer he saw
// ("TRO " + mark), and an OK whose mark no longer matches is refused.
inline constexpr int kOfferMarkMax = 999999;
int OfferMark(const Game& g);

// The bank's settlement of the offer (mortgage or pay off), back to the board.
void SettleWithBank(Game& g);

}  // namespace kelvaro

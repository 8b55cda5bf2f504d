// Whether each action is offered now: the one test that a local click and a
// received network command both pass, so a click and a command can never
// disagree and no peer (nor a damaged command log) can do what no click could.
//
// Every test reads only game state that is the same on every instance of a
// network game at the same point of the command stream: never the screen an
// instance shows over the board (options), never which instance asks. Honest
// instances therefore give the same answers and stay in step. A refused
// action changes nothing and raises nothing.
//
// Who may click (the local player on turn, the trade partner, every player
// started) is the click gates' and the receiver's sender rule; these tests
// say whether the action itself is open.
#pragma once

namespace kelvaro {

struct Game;

// A token walks, a card waits for its OK, or the game has a winner: no
// action of the turn is open (the card's OK aside, see CanConfirmCard).
bool TurnBusy(const Game& g);

// The computer plays the turn: clicks on the board, its squares, the bar and
// the trade and build screens wait until it is done.
bool ComputerHoldsTurn(const Game& g);

// The board bar.
bool CanRollDice(const Game& g);        // dice, "DIC "
bool CanBuyLand(const Game& g);         // buy, "BUY "
bool CanPayRelease(const Game& g);      // pay, "PAY "
bool CanWaitTurn(const Game& g);        // wait, "WAI "
bool CanUseReleaseCard(const Game& g);  // use card, "CRD "
bool CanEndTurn(const Game& g);         // end turn, "NXT "
bool CanConfirmCard(const Game& g);     // card OK, "OKB "
bool CanFinishTurn(const Game& g);      // finish of a bankrupt player, "FIN "
bool CanOpenTrade(const Game& g);       // trade, "TRD "
// "CHS " (news) / "CHN " (alien): only the card a landing on a square of that
// deck has just asked for, once.
bool CanDealCard(const Game& g, bool news);

// The trade screen. `by` is the player who clicks or sends (in a local game
// the current player clicks for everyone).
bool TradeOpen(const Game& g);
bool CanTradeSelect(const Game& g, int player);               // "TRS " p ss
bool CanSetMortgageMode(const Game& g);                       // "TRM " / "TRU "
bool CanStepOfferMoney(const Game& g, int side, int amount);  // "TM1 " / "TM2 "
bool CanChangePartner(const Game& g);                         // "TRL " / "TRR "
// While an offer waits for its partner (ProposalPending) none of the above
// is open: the offer is frozen. The proposer may take it back (Cancel); the
// partner answers with OK or Cancel from his own seat.
bool CanProposeTrade(const Game& g);  // "TRP "
// OK, "TRO " [mark]: the bank's settlement or a computer partner asked, for
// the player on turn; for the partner, the pending offer accepted. A mark
// (OfferMark) other than 0 must be the offer's as it stands.
bool CanExecuteTrade(const Game& g, int by, int mark = 0);
bool CanCancelTrade(const Game& g, int by);  // Cancel, "TRC "

// The build screen.
// The current player owns every square of street group `group`, none
// mortgaged (worked out afresh, not read from GroupComplete).
bool OwnsCompleteGroup(const Game& g, int group);
bool CanSelectBuild(const Game& g, int square);  // square of a complete group, "BLH " ss
bool CanApplyBuild(const Game& g, int n);        // house button n, "BLD " n
bool CanCloseBuild(const Game& g);               // close button, "BLC "

// Lobby and start-up commands: only before the game starts.
bool LobbyOpen(const Game& g);
bool CanSetPlayerCount(const Game& g, int n);         // "PLN " n
bool CanNamePlayer(const Game& g, int slot, int by);  // "NAM " s name
bool CanPickToken(const Game& g, int slot, int by);   // "PIC " s t
bool CanMarkStarted(const Game& g);                   // "NPJ "
bool CanChangeSeatPlayer(const Game& g, int slot);    // "CMP " s / "HUM " s

}  // namespace kelvaro

// The turn: the dice, the walk of the token, what the turn keeps up to date
// after every command, passing the turn and the hospital stay.
#pragma once

namespace kelvaro {

struct Game;

inline constexpr int kReleaseFee = 100;
inline constexpr int kHospitalStay = 3;

// The roll with the dice d1 and d2 (the order drew them): the walk, the
// launch pad's pay on the way and the landing all happen now. The token's
// walk on screen is only its picture (Shell::TokenWalked tells where it went).
void RollDice(Game& g, int d1, int d2);

// Walks the token of the player on turn to TargetSquare now, square by
// square, paying the launch pad on the way, and lands; a landing that sends
// the token on (the prison ship) walks on. Does nothing when no walk is due.
void Walk(Game& g);

// After every command: what the board keeps up to date while the turn is on
// it — the buy offer, whether the turn may end, the pay button in hospital,
// a human player's bankrupt flag. (GroupComplete follows every command that
// can change who owns what or who is on turn, core/commands.cpp.)
void SettleTurn(Game& g);

void NextPlayer(Game& g);      // actNext
void PayRelease(Game& g);      // actPay
void WaitTurn(Game& g);        // actWait
void UseReleaseCard(Game& g);  // actUseCard

}  // namespace kelvaro

// The turn: the dice, the walk of the token, the per-frame work of the board
// screen, passing the turn and the hospital stay.
#pragma once

namespace kelvaro {

struct Game;

inline constexpr int kReleaseFee = 100;
inline constexpr int kHospitalStay = 3;
inline constexpr unsigned kStepInterval = 300;  // ms per square while a token walks
inline constexpr unsigned kFrameInterval = 30;

// Draws both dice from the game's generator when `random`, else uses d1 and d2
// (a network roll carries its dice). Starts the walk.
void RollDice(Game& g, bool random, int d1 = 0, int d2 = 0);

// One square of the walk; the frame tick calls it while TokenMoving is set.
void StepToken(Game& g);
// Steps the token until it stands (a walk to hospital included).
void FinishWalk(Game& g);

// The squares a forward walk still has to go, its last step included, when
// its steps before the last are plain: the token stands on a square of the
// board and walks forwards towards one. 0 otherwise (a walk backwards, a
// square off the board, no walk).
int PlainStepsLeft(const Game& g);
// `n` steps of such a walk at once, fewer than PlainStepsLeft: the game comes
// out as after n StepToken calls, save for the shell's redraws and the frame
// timer, which each step sets to the walking pace (the clock's part:
// TimerSet::PassSole with kStepInterval).
void StepTokenPlain(Game& g, int n);

// The per-frame work of the board screen.
void BoardTick(Game& g);

void NextPlayer(Game& g);      // actNext
void PayRelease(Game& g);      // actPay
void WaitTurn(Game& g);        // actWait
void UseReleaseCard(Game& g);  // actUseCard

}  // namespace kelvaro

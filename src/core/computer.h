// The computer player: one decision per board frame, each step paced by a
// timer so that the players can follow it.
#pragma once

namespace kelvaro {

struct Game;

inline constexpr int kComputerReserve = 200;  // money the computer keeps in hand

// What TimerComputer performs when it fires.
enum ComputerActionCode : int {
  caNone = 0,
  caRoll = 1,
  caCardOK = 2,
  caNext = 3,
  caUseCard = 4,
  caPay = 5,
  caWait = 6,
  caBuy = 7,
  caTrade = 8,
  caFinish = 9,
};

// The per-frame decision on the board screen while no token walks.
void ComputerStep(Game& g);
// The board tick's hook for the computer player.
void ComputerFrameStep(Game& g);
// Performs ComputerAction, then clears it and stops TimerComputer.
void TimerComputerTimer(Game& g);

// Plans bringing street group `group` to the highest level that leaves 200 in
// hand; false when that is no higher than now.
bool PlanBuild(Game& g, int group);
// Plans selling houses of street group `group` and opens the build screen.
void PlanSale(Game& g, int group);
// Brings one square of BuildGroup to BuildTarget.
void Timer_BuildTimer(Game& g);

bool HasMortgageable(const Game& g);
bool HasRedeemable(const Game& g);

// The computer's own offer with the bank, after OpenTrade's reset.
void ComputerOpenTrade(Game& g);
void Timer_MortgageTimer(Game& g);

// The turn passed to a computer in hospital: use a release card, else pay,
// else wait.
void ComputerHospitalDecision(Game& g);

}  // namespace kelvaro

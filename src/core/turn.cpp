#include "core/turn.h"

#include "core/cards.h"
#include "core/computer.h"
#include "core/debts.h"
#include "core/game.h"
#include "core/landing.h"

namespace kelvaro {
namespace {

void Show(Game& g, TGameAction a, bool enabled, bool visible) {
  g.Actions[a].Enabled = enabled;
  g.Actions[a].Visible = visible;
}

}  // namespace

void RollDice(Game& g, bool random, int d1, int d2) {
  if (random) {
    g.Die1 = static_cast<std::uint8_t>(g.Random.Range(1, 6));
    g.Die2 = static_cast<std::uint8_t>(g.Random.Range(1, 6));
  } else {
    g.Die1 = static_cast<std::uint8_t>(d1);
    g.Die2 = static_cast<std::uint8_t>(d2);
  }
  g.DiceSum = static_cast<std::uint8_t>(g.Die1 + g.Die2);
  const int s = g.Current().Position + g.DiceSum;
  g.TargetSquare = s <= 39 ? s : s - 40;
  Show(g, actDice, false, false);
  g.TokenMoving = 1;
  Show(g, actNext, false, true);
}

void StepToken(Game& g) {
  g.Timers.SetInterval(DXTimer, kStepInterval);
  g.Actions[actNext].Visible = false;
  g.Actions[actTrade].Visible = false;
  TPlayer& p = g.Current();
  if (g.MovingBack == 0) {
    if (p.Position >= 39) {
      p.Position = 0;
      if (p.InHospital != 1) p.Money += kStartBonus;
    } else {
      p.Position += 1;
    }
  } else {
    // Backwards past Start wraps round rather than leaving the board; only a
    // card drawn where no card square is (a peer's command, a damaged save)
    // could ask for it.
    p.Position = p.Position <= 0 ? 39 : p.Position - 1;
  }
  g.shell->RedrawBoard();
  if (p.Position != g.TargetSquare) return;

  g.Timers.SetInterval(DXTimer, kFrameInterval);
  g.Actions[actNext].Visible = true;
  g.Actions[actTrade].Visible = true;
  g.TokenMoving = 0;
  if (g.CardMove == 1) {
    g.Actions[actNext].Visible = true;
    g.Actions[actTrade].Visible = true;
    if (p.Position == kStartSquare) p.Money += kStartBonus;
    const TLand& land = g.Square(p.Position);
    if (land.Owner == 0 && land.IsSpecial == 0 && land.Price <= p.Money) {
      Show(g, actBuyLand, true, true);
    }
    if (g.MovingBack == 1) {
      PlanetRent(g, p.Position);
      FixedSquare(g);
      NewsSquare(g);
      UpdateBuyOffer(g);
    }
  } else {
    LandOnSquare(g);
  }
  g.CardMove = 0;
  g.MovingBack = 0;
  g.shell->RedrawBoard();
}

int PlainStepsLeft(const Game& g) {
  if (g.TokenMoving != 1 || g.MovingBack != 0) return 0;
  const int from = g.Current().Position;
  const int to = g.TargetSquare;
  if (from < 0 || from >= kSquareCount || to < 0 || to >= kSquareCount) return 0;
  // A walk to the square it starts on goes once round the board.
  return to > from ? to - from : to - from + kSquareCount;
}

void StepTokenPlain(Game& g, int n) {
  // Every step but the last hides the same two buttons and moves one square;
  // fewer steps than a lap pass Start at most once.
  g.Actions[actNext].Visible = false;
  g.Actions[actTrade].Visible = false;
  TPlayer& p = g.Current();
  const int to = p.Position + n;
  if (to >= kSquareCount) {
    p.Position = to - kSquareCount;
    if (p.InHospital != 1) p.Money += kStartBonus;
  } else {
    p.Position = to;
  }
}

void FinishWalk(Game& g) {
  // Two laps cover any walk the rules start, the ship's walk to hospital
  // after an ordinary one included.
  for (int i = 0; i < 2 * kSquareCount && g.TokenMoving == 1; ++i) StepToken(g);
}

void BoardTick(Game& g) {
  if (g.ComputerAction == 0) g.Timers.Stop(TimerComputer);
  if (g.BuildTarget == -1) g.Timers.Stop(Timer_Build);
  g.Timers.Stop(Timer_Mortgage);
  g.Timers.Stop(Timer_Propose);
  if (g.TokenMoving != 0) return;
  UpdateBuyOffer(g);
  TPlayer& p = g.Current();
  g.Actions[actNext].Enabled = p.Money >= 0;
  g.Actions[actPay].Visible =
      !g.Actions[actNext].Visible && p.InHospital == 1 && p.Money >= kReleaseFee;
  if (p.Human == 1) p.Bankrupt = IsBankrupt(g) ? 1 : 0;
  ComputerFrameStep(g);
  g.shell->RedrawBoard();
}

void NextPlayer(Game& g) {
  // Nothing the computer planned for the player who ends his turn may act
  // for the next one.
  g.ComputerAction = caNone;
  g.BuildTarget = -1;
  for (TimerId t : {TimerComputer, Timer_Build, Timer_Mortgage, Timer_Propose}) g.Timers.Stop(t);
  g.CardDue = 0;
  const int n = g.PlayerCount;
  // A player count lowered below the player on turn (a late "PLN ") must not
  // walk the turn past the last player.
  auto advance = [&] { g.CurrentPlayer = g.CurrentPlayer >= n ? 1 : g.CurrentPlayer + 1; };
  advance();
  for (int i = 0; i < 3; ++i) {
    if (g.Current().Bankrupt) advance();
  }
  int left = 0;
  for (int q = 1; q <= n; ++q) left += g.Player(q).Bankrupt == 0 ? 1 : 0;
  if (left < 2) {
    for (TGameAction a : {actDice, actNext, actPay, actWait, actUseCard, actTrade}) {
      Show(g, a, false, false);
    }
    g.Winner = g.CurrentPlayer;
    return;
  }
  TPlayer& p = g.Current();
  if (p.InHospital == 1) {
    if (p.HasReleaseCard == 1) g.Actions[actUseCard].Visible = true;
    g.Actions[actDice].Enabled = false;
    g.Actions[actBuyLand].Enabled = false;
    g.Actions[actWait].Visible = true;
    if (p.Money >= kReleaseFee) g.Actions[actPay].Visible = true;
  } else {
    Show(g, actDice, true, true);
    g.Actions[actWait].Visible = false;
    g.Actions[actPay].Visible = false;
  }
  const TLand& land = g.Square(p.Position);
  g.Actions[actBuyLand].Enabled = land.Price <= p.Money && land.Sold == 0;
  g.Actions[actNext].Visible = false;
  if (p.Human == 0 && p.InHospital == 1) ComputerHospitalDecision(g);
  if (g.NetworkGame) {
    g.shell->SetCursor(g.LocalSlot == g.CurrentPlayer ? CursorKind::Hand : CursorKind::Hidden);
  }
}

void PayRelease(Game& g) {
  TPlayer& p = g.Current();
  p.Money -= kReleaseFee;  // to nobody: the fee leaves the game
  p.InHospital = 0;
  p.HospitalTurns = 0;
  for (TGameAction a : {actPay, actUseCard, actWait}) g.Actions[a].Visible = false;
  Show(g, actDice, true, true);
  Show(g, actNext, false, false);
}

void WaitTurn(Game& g) {
  TPlayer& p = g.Current();
  p.HospitalTurns -= 1;
  if (p.HospitalTurns == 0) p.InHospital = 0;
  for (TGameAction a : {actWait, actPay, actUseCard}) g.Actions[a].Visible = false;
  g.Actions[actDice].Enabled = true;
  g.Actions[actNext].Visible = true;
}

void UseReleaseCard(Game& g) {
  TPlayer& p = g.Current();
  Show(g, actDice, true, true);
  p.HospitalTurns = 0;
  p.InHospital = 0;
  p.HasReleaseCard = 0;
  for (TGameAction a : {actPay, actUseCard, actWait}) g.Actions[a].Visible = false;
  Show(g, actNext, false, false);
}

}  // namespace kelvaro

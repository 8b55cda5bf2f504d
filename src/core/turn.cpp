#include "core/turn.h"

#include "core/cards.h"
#include "core/debts.h"
#include "core/game.h"
#include "core/landing.h"
#include "core/property.h"

namespace kelvaro {
namespace {

void Show(Game& g, TGameAction a, bool enabled, bool visible) {
  g.Actions[a].Enabled = enabled;
  g.Actions[a].Visible = visible;
}

}  // namespace

void RollDice(Game& g, int d1, int d2) {
  g.Die1 = static_cast<std::uint8_t>(d1);
  g.Die2 = static_cast<std::uint8_t>(d2);
  g.DiceSum = static_cast<std::uint8_t>(g.Die1 + g.Die2);
  const int s = g.Current().Position + g.DiceSum;
  g.TargetSquare = s <= 39 ? s : s - 40;
  Show(g, actDice, false, false);
  g.TokenMoving = 1;
  Show(g, actNext, false, true);
  Walk(g);
}

namespace {

// The landing at the end of a walk's segment (the token stands on the target).
void Arrive(Game& g) {
  TPlayer& p = g.Current();
  g.Actions[actNext].Visible = true;
  g.Actions[actTrade].Visible = true;
  g.TokenMoving = 0;
  if (g.CardMove == 1) {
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
}

// One square along the walk; passing the launch pad pays (not on the way to
// hospital).
void StepToken(Game& g) {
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
    // card drawn where no card square is (a damaged save) could ask for it.
    p.Position = p.Position <= 0 ? 39 : p.Position - 1;
  }
}

}  // namespace

void Walk(Game& g) {
  // Two segments at most (the ship's walk to hospital after an ordinary
  // one), each at most a lap: a token off the board (a damaged save) gives
  // up there.
  for (int segment = 0; segment < 4 && g.TokenMoving == 1; ++segment) {
    TPlayer& p = g.Current();
    const int from = p.Position;
    const int to = g.TargetSquare;
    if (g.MovingBack == 0 && from >= 0 && from < kSquareCount && to >= 0 && to < kSquareCount) {
      // Forwards over the board: the squares between are passed at once, the
      // launch pad at most once (a walk to its own square goes a lap).
      const int n = to > from ? to - from : to - from + kSquareCount;
      if (from + n >= kSquareCount && p.InHospital != 1) p.Money += kStartBonus;
      p.Position = to;
    } else {
      for (int i = 0; i < kSquareCount && p.Position != to; ++i) StepToken(g);
      if (p.Position != to) break;
    }
    g.Actions[actNext].Visible = false;
    g.Actions[actTrade].Visible = false;
    g.shell->TokenWalked(g.CurrentPlayer, from, to, g.MovingBack != 0);
    Arrive(g);
  }
  g.TokenMoving = 0;
}

void SettleTurn(Game& g) {
  if (g.TurnScreen != ssBoard || g.TokenMoving != 0 || g.CurrentPlayer < 1 || g.CurrentPlayer > 4) {
    return;
  }
  UpdateBuyOffer(g);
  TPlayer& p = g.Current();
  g.Actions[actNext].Enabled = p.Money >= 0;
  g.Actions[actPay].Visible =
      !g.Actions[actNext].Visible && p.InHospital == 1 && p.Money >= kReleaseFee;
  if (p.Human == 1) p.Bankrupt = IsBankrupt(g) ? 1 : 0;
}

void NextPlayer(Game& g) {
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

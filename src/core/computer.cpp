#include "core/computer.h"

#include <algorithm>

#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"

namespace kelvaro {
namespace {

bool Offered(const Game& g, TGameAction a) {
  return g.Actions[a].Visible && g.Actions[a].Enabled;
}

void Act(Game& g, int code) {
  g.ComputerAction = code;
  g.Timers.Start(TimerComputer);
}

bool ComputerBusy(const Game& g) {
  return g.Timers.Enabled(TimerComputer);
}

// A square the bank would take in a mortgage trade: no houses on its group.
// Without this a computer holding a group with houses on some squares only
// would open the trade screen for a square the bank refuses, again and again.
bool BankAccepts(const Game& g, int square) {
  return g.Square(square).Houses == 0 && GroupHouses(g, GroupOf(square)) == 0;
}

constexpr int kStreetOrder[] = {1,  3,  6,  8,  9,  11, 13, 14, 16, 18, 19,
                                21, 23, 24, 26, 27, 29, 31, 32, 34, 37, 39};
constexpr int kStarports[] = {5, 15, 25, 35};
constexpr int kUtilities[] = {12, 28};

void GoBankrupt(Game& g) {
  for (int s = 1; s < kSquareCount; ++s) {
    TLand& land = g.Square(s);
    if (land.Owner != g.CurrentPlayer) continue;
    land.Owner = 0;
    land.OwnerName.assign("");
    land.Mortgaged = 0;
    land.Sold = 0;
  }
  g.Current().Bankrupt = 1;
  Act(g, caFinish);
}

}  // namespace

void ComputerStep(Game& g) {
  if (ComputerBusy(g) || g.Current().Human != 0) return;
  const int money = g.Current().Money;

  if (money < 0) {
    if (HasMortgageable(g)) {
      g.ComputerMortgaging = 1;
      Act(g, caTrade);
      return;
    }
    for (int s : kOwnableSquares) {
      if (g.Square(s).Owner == g.CurrentPlayer && g.Square(s).Houses > 0) {
        PlanSale(g, GroupOf(s));
        return;
      }
    }
    GoBankrupt(g);
    return;
  }

  if (Offered(g, actBuyLand) && !ComputerBusy(g)) Act(g, caBuy);
  if (g.NewsDeck.Current > 0 || (g.AlienDeck.Current > 0 && !ComputerBusy(g))) Act(g, caCardOK);
  if (Offered(g, actDice) && !ComputerBusy(g)) Act(g, caRoll);
  if (Offered(g, actNext) && !ComputerBusy(g)) {
    if (HasRedeemable(g)) {
      g.ComputerMortgaging = 0;
      Act(g, caTrade);
      return;
    }
    UpdateGroupComplete(g);
    bool build = false;
    for (int group = kStreetGroups; group >= 1; --group) {
      if (g.GroupComplete[static_cast<std::size_t>(group - 1)] != 0 && PlanBuild(g, group)) {
        build = true;
      }
    }
    if (build) {
      g.TurnScreen = ssBuild;
      g.Timers.Start(Timer_Build);
    } else {
      Act(g, caNext);
    }
  }
}

void ComputerFrameStep(Game& g) {
  ComputerStep(g);
}

bool HasMortgageable(const Game& g) {
  if (g.Current().Money >= 0) return false;
  for (int s = 0; s < kSquareCount; ++s) {
    const TLand& land = g.Square(s);
    if (land.Owner == g.CurrentPlayer && land.Mortgaged == 0 && BankAccepts(g, s)) return true;
  }
  return false;
}

bool HasRedeemable(const Game& g) {
  const int money = g.Current().Money;
  const int me = g.CurrentPlayer;
  // Asked once a turn; unrolled, a square that is not mortgaged costs a
  // compare and a branch.
#pragma GCC unroll 40
  for (int s = 0; s < kSquareCount; ++s) {
    const TLand& land = g.Square(s);
    if (land.Mortgaged == 1 && land.Owner == me &&
        money >= MortgageValue(land) + kComputerReserve && BankAccepts(g, s)) {
      return true;
    }
  }
  return false;
}

bool PlanBuild(Game& g, int group) {
  const auto squares = GroupSquares(group);
  if (group < 1 || group > kStreetGroups) return false;
  const int k = static_cast<int>(squares.size());
  const TLand& ref = g.Square(squares.front());
  const int c = ref.HouseCost;
  const int total = GroupHouses(g, group);
  const int money = g.Current().Money;
  int n = 0;
  for (int i = 1; i <= kMaxHouses; ++i) {
    if (money >= c * (k * i - total) + kComputerReserve) ++n;
  }
  if (n <= ref.Houses) return false;
  g.BuildTarget = n;
  g.BuildGroup = group;
  g.SelectedSquare = squares.front();
  return true;
}

void PlanSale(Game& g, int group) {
  if (group < 1 || group > kStreetGroups) return;
  const auto squares = GroupSquares(group);
  const int k = static_cast<int>(squares.size());
  const int c = g.Square(squares.front()).HouseCost;
  // The computer builds and sells a group evenly, so every square holds what
  // the reference square holds. A human may have built unevenly on it in a
  // hot-seat game: then the fullest square sets the level to sell from, and
  // the target never exceeds the emptiest square, so the sale raises no
  // square and leaves none below 0.
  int high = 0;
  int low = kMaxHouses;
  for (int s : squares) {
    high = std::max<int>(high, g.Square(s).Houses);
    low = std::min<int>(low, g.Square(s).Houses);
  }
  const int money = g.Current().Money;
  int t = high - 1;
  for (int j = high; j >= 2; --j) {
    if (money + (k * j * c) / 2 < 0) --t;
  }
  t = std::clamp(t, 0, std::max(low, 0));
  g.BuildGroup = group;
  g.BuildTarget = t;
  g.SelectedSquare = squares.front();
  g.TurnScreen = ssBuild;
  g.Timers.Start(Timer_Build);
}

void Timer_BuildTimer(Game& g) {
  const auto squares = GroupSquares(g.BuildGroup);
  const auto it = std::find(squares.begin(), squares.end(), g.SelectedSquare);
  if (g.BuildGroup < 1 || g.BuildGroup > kStreetGroups || it == squares.end() ||
      g.BuildTarget < 0 || g.BuildTarget > kMaxHouses) {
    // Nothing sensible to build on: end the run rather than touch a square.
    g.TurnScreen = ssBoard;
    g.BuildTarget = -1;
    g.Timers.Stop(Timer_Build);
    return;
  }
  TLand& land = g.Square(*it);
  int cost = (g.BuildTarget - land.Houses) * land.HouseCost;
  if (land.Houses > g.BuildTarget) cost /= 2;  // a sale refunds half
  land.Houses = static_cast<std::int8_t>(g.BuildTarget);
  g.Current().Money -= cost;
  if (it + 1 == squares.end()) {
    g.TurnScreen = ssBoard;
    g.BuildTarget = -1;
    g.Timers.Stop(Timer_Build);
  } else {
    g.SelectedSquare = *(it + 1);
  }
}

void ComputerOpenTrade(Game& g) {
  const int me = g.CurrentPlayer;
  const int money = g.Current().Money;
  auto owns = [&](int s) { return g.Square(s).Owner == me; };
  if (g.ComputerMortgaging == 1) {
    g.MortgageMode = 1;
    auto offer = [&](int s, bool street) {
      const TLand& land = g.Square(s);
      if (owns(s) && money + g.PartnerSide.Money < 0 && land.Mortgaged == 0 &&
          (!street || land.Houses == 0)) {
        AddLandToOffer(g, s, me);
      }
    };
    for (int s : kUtilities) offer(s, false);
    for (int s : kStreetOrder) offer(s, true);
    for (int s : kStarports) offer(s, false);
  } else {
    g.MortgageMode = 0;
    auto offer = [&](int s, bool street) {
      const TLand& land = g.Square(s);
      if (owns(s) && money >= MortgageValue(land) + kComputerReserve + g.OwnSide.Money &&
          land.Mortgaged == 1 && (!street || land.Houses == 0)) {
        AddLandToOffer(g, s, me);
      }
    };
    for (int s : kStarports) offer(s, false);
    for (int s : kStreetOrder) offer(s, true);
    for (int s : kUtilities) offer(s, false);
  }
  g.Timers.Start(Timer_Mortgage);
}

void Timer_MortgageTimer(Game& g) {
  SettleWithBank(g);
}

void ComputerHospitalDecision(Game& g) {
  // The last that applies wins: a release card before paying, paying before waiting.
  if (Offered(g, actWait)) g.ComputerAction = caWait;
  if (Offered(g, actPay)) g.ComputerAction = caPay;
  if (Offered(g, actUseCard)) g.ComputerAction = caUseCard;
  g.Timers.Start(TimerComputer);
}

}  // namespace kelvaro

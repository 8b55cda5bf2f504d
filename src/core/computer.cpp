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

bool TurnValid(const Game& g) {
  return g.CurrentPlayer >= 1 && g.CurrentPlayer <= g.PlayerCount && g.PlayerCount <= 4;
}

bool ComputerOnTurn(const Game& g) {
  return TurnValid(g) && g.Current().Human == 0;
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

// Bringing street group `group` to the highest level that leaves 200 in hand;
// false when that is no higher than now. The plan builds from the group's
// first square.
bool PlanBuild(const Game& g, ComputerPlan& plan, int group) {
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
  plan.BuildTarget = n;
  plan.BuildGroup = group;
  return true;
}

// Selling houses of street group `group` to pay a debt.
void PlanSale(const Game& g, ComputerPlan& plan, int group) {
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
  plan.BuildGroup = group;
  plan.BuildTarget = t;
}

// The computer's own offer to the bank, made on a copy of the game just as
// the trade screen opened: the lands it puts on its side, in order, each
// after the sums of those before it.
void PlanOffer(const Game& g, ComputerPlan& plan) {
  Game scratch = g;
  scratch.shell = &NullShell();
  const int me = scratch.CurrentPlayer;
  const int money = scratch.Current().Money;
  auto owns = [&](int s) { return scratch.Square(s).Owner == me; };
  if (plan.Mortgaging == 1) {
    scratch.MortgageMode = 1;
    auto offer = [&](int s, bool street) {
      const TLand& land = scratch.Square(s);
      if (owns(s) && money + scratch.PartnerSide.Money < 0 && land.Mortgaged == 0 &&
          (!street || land.Houses == 0)) {
        AddLandToOffer(scratch, s, me);
      }
    };
    for (int s : kUtilities) offer(s, false);
    for (int s : kStreetOrder) offer(s, true);
    for (int s : kStarports) offer(s, false);
  } else {
    scratch.MortgageMode = 0;
    auto offer = [&](int s, bool street) {
      const TLand& land = scratch.Square(s);
      if (owns(s) && money >= MortgageValue(land) + kComputerReserve + scratch.OwnSide.Money &&
          land.Mortgaged == 1 && (!street || land.Houses == 0)) {
        AddLandToOffer(scratch, s, me);
      }
    };
    for (int s : kStarports) offer(s, false);
    for (int s : kStreetOrder) offer(s, true);
    for (int s : kUtilities) offer(s, false);
  }
  const int count = std::clamp(scratch.OwnSide.Count, 0, kMaxOfferLands);
  for (int i = 0; i < count; ++i) {
    plan.OfferLands[static_cast<std::size_t>(i)] =
        static_cast<std::int8_t>(scratch.OwnSide.Lands[static_cast<std::size_t>(i)]);
  }
  plan.OfferSteps = 1 + count;
  plan.OfferDone = 0;
}

ComputerMove Move(const Game& g, CommandKey key, int a = 0) {
  return {g.CurrentPlayer, MakeCommand(key, a)};
}

}  // namespace

bool CanComputerGiveUp(const Game& g) {
  return ComputerOnTurn(g) && g.Winner == 0 && g.Current().Money < 0;
}

void ComputerGivesUp(Game& g) {
  for (int s = 1; s < kSquareCount; ++s) {
    TLand& land = g.Square(s);
    if (land.Owner != g.CurrentPlayer) continue;
    land.Owner = 0;
    land.OwnerName.assign("");
    land.Mortgaged = 0;
    land.Sold = 0;
  }
  g.Current().Bankrupt = 1;
}

bool CanComputerOpenBuild(const Game& g, int square) {
  const int group = GroupOf(square);
  return ComputerOnTurn(g) && g.Winner == 0 && g.TurnScreen == ssBoard && group >= 1 &&
         group <= kStreetGroups;
}

bool CanComputerBuildStep(const Game& g) {
  const int group = GroupOf(g.SelectedSquare);
  return ComputerOnTurn(g) && g.TurnScreen == ssBuild && group >= 1 && group <= kStreetGroups;
}

void ComputerBuildStep(Game& g, int houses) {
  const auto squares = GroupSquares(GroupOf(g.SelectedSquare));
  const auto it = std::find(squares.begin(), squares.end(), g.SelectedSquare);
  TLand& land = g.Square(*it);
  int cost = (houses - land.Houses) * land.HouseCost;
  if (land.Houses > houses) cost /= 2;  // a sale refunds half
  land.Houses = static_cast<std::int8_t>(houses);
  g.Current().Money -= cost;
  if (it + 1 == squares.end()) {
    g.TurnScreen = ssBoard;
  } else {
    g.SelectedSquare = *(it + 1);
  }
}

bool CanComputerAnswer(const Game& g) {
  // Only while the offer it was asked about still waits (not withdrawn).
  return g.TurnScreen == ssTrade && OfferFrozen(g) && g.PartnerIsComputer != 0;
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

void ComputerPlayer::Act(Pacing& pace, int code) {
  plan_.Action = code;
  pace.Start(Pause::Move);
}

void ComputerPlayer::Forget(Pacing& pace) {
  plan_ = ComputerPlan{};
  for (Pause p : kPauses) pace.Stop(p);
}

std::optional<ComputerMove> ComputerPlayer::Next(const Game& g, Pacing& pace,
                                                 const Command* applied) {
  if (g.CurrentPlayer != plan_.TurnSeen) {
    // The turn passed: nothing planned for the last player goes on, and a
    // computer that comes to its turn in hospital decides at once how to
    // get out (the last that applies wins: its card before paying, paying
    // before waiting).
    Forget(pace);
    plan_.TurnSeen = g.CurrentPlayer;
    if (ComputerOnTurn(g) && g.Winner == 0 && g.Current().InHospital == 1) {
      if (Offered(g, actWait)) plan_.Action = caWait;
      if (Offered(g, actPay)) plan_.Action = caPay;
      if (Offered(g, actUseCard)) plan_.Action = caUseCard;
      pace.Start(Pause::Move);
    }
  }
  if (g.TurnScreen == ssTrade) {
    if (applied && applied->key == CommandKey::TRO && g.PartnerIsComputer != 0) {
      // A player's offer to a computer: it answers after a pause.
      plan_.Answering = g.PartnerSide.Player;
      pace.Start(Pause::Propose);
    }
    if (ComputerOnTurn(g)) return Offer(g, pace);
    return std::nullopt;
  }
  if (g.TurnScreen != ssBoard) return std::nullopt;
  // Back on the board: what waited for another screen is over.
  plan_.OfferSteps = 0;
  plan_.OfferDone = 0;
  if (plan_.Action == caNone) pace.Stop(Pause::Move);
  if (plan_.BuildTarget == -1) pace.Stop(Pause::Build);
  pace.Stop(Pause::Mortgage);
  pace.Stop(Pause::Propose);
  return Step(g, pace);
}

// The computer's own trade with the bank, just opened: its offer a step at a
// time, then the pause before it is settled.
std::optional<ComputerMove> ComputerPlayer::Offer(const Game& g, Pacing& pace) {
  if (plan_.OfferSteps == 0) {
    PlanOffer(g, plan_);
  }
  if (plan_.OfferDone < plan_.OfferSteps) {
    const int step = plan_.OfferDone++;
    if (step == 0) return Move(g, plan_.Mortgaging == 1 ? CommandKey::TRM : CommandKey::TRU);
    const int land = plan_.OfferLands[static_cast<std::size_t>(step - 1)];
    return ComputerMove{g.CurrentPlayer, MakeCommand(CommandKey::TRS, g.CurrentPlayer, land)};
  }
  if (plan_.OfferDone == plan_.OfferSteps && !pace.Running(Pause::Mortgage)) {
    plan_.OfferDone = plan_.OfferSteps + 1;  // made: only the settling is left
    pace.Start(Pause::Mortgage);
  }
  return std::nullopt;
}

std::optional<ComputerMove> ComputerPlayer::Step(const Game& g, Pacing& pace) {
  if (pace.Running(Pause::Move) || !ComputerOnTurn(g) || g.Winner != 0 || g.TokenMoving != 0) {
    return std::nullopt;
  }
  const int money = g.Current().Money;

  if (money < 0) {
    if (HasMortgageable(g)) {
      plan_.Mortgaging = 1;
      Act(pace, caTrade);
      return std::nullopt;
    }
    for (int s : kOwnableSquares) {
      if (g.Square(s).Owner == g.CurrentPlayer && g.Square(s).Houses > 0) {
        const int group = GroupOf(s);
        if (group < 1 || group > kStreetGroups) return std::nullopt;
        PlanSale(g, plan_, group);
        pace.Start(Pause::Build);
        return Move(g, CommandKey::CBH, GroupSquares(group).front());
      }
    }
    Act(pace, caFinish);
    return Move(g, CommandKey::CBK);
  }

  // Later choices overwrite earlier ones while the first waits: a card shown
  // always wins.
  auto isBusy = [&] { return pace.Running(Pause::Move); };
  // The offer follows the money on any square the board file leaves unsold;
  // the computer buys only a square that can be owned.
  const int square = g.Current().Position;
  const bool ownable = GroupOf(square) != 0 && g.Square(square).IsSpecial == 0;
  if (Offered(g, actBuyLand) && ownable && !isBusy()) Act(pace, caBuy);
  if (g.NewsDeck.Current > 0 || (g.AlienDeck.Current > 0 && !isBusy())) Act(pace, caCardOK);
  if (Offered(g, actDice) && !isBusy()) Act(pace, caRoll);
  if (Offered(g, actNext) && !isBusy()) {
    if (HasRedeemable(g)) {
      plan_.Mortgaging = 0;
      Act(pace, caTrade);
      return std::nullopt;
    }
    bool build = false;
    int first = 0;
    for (int group = kStreetGroups; group >= 1; --group) {
      if (g.GroupComplete[static_cast<std::size_t>(group - 1)] != 0 && PlanBuild(g, plan_, group)) {
        build = true;
        first = GroupSquares(group).front();
      }
    }
    if (build) {
      pace.Start(Pause::Build);
      return Move(g, CommandKey::CBH, first);
    }
    Act(pace, caNext);
  }
  return std::nullopt;
}

std::optional<ComputerMove> ComputerPlayer::Fired(const Game& g, Pacing& pace, Pause pause) {
  switch (pause) {
    case Pause::Move: {
      // Cleared before it is performed: ending the turn may hand it to a
      // computer in hospital, whose decision is the next pending action.
      const int action = plan_.Action;
      plan_.Action = caNone;
      pace.Stop(Pause::Move);
      switch (action) {
        case caRoll:
          return Move(g, CommandKey::DIC);
        case caCardOK:
          return Move(g, CommandKey::OKB);
        case caNext:
          return Move(g, CommandKey::NXT);
        case caFinish:
          return Move(g, CommandKey::FIN);
        case caUseCard:
          return Move(g, CommandKey::CRD);
        case caPay:
          return Move(g, CommandKey::PAY);
        case caWait:
          return Move(g, CommandKey::WAI);
        case caBuy:
          return Move(g, CommandKey::BUY);
        case caTrade:
          return Move(g, CommandKey::TRD);
        default:
          return std::nullopt;
      }
    }
    case Pause::Build: {
      const auto squares = GroupSquares(plan_.BuildGroup);
      const auto it = std::find(squares.begin(), squares.end(), g.SelectedSquare);
      if (plan_.BuildGroup < 1 || plan_.BuildGroup > kStreetGroups || it == squares.end() ||
          plan_.BuildTarget < 0 || plan_.BuildTarget > kMaxHouses) {
        // Nothing sensible to build on: end the run rather than touch a square.
        plan_.BuildTarget = -1;
        pace.Stop(Pause::Build);
        return Move(g, CommandKey::BLC);
      }
      const int houses = plan_.BuildTarget;
      if (it + 1 == squares.end()) {
        plan_.BuildTarget = -1;
        pace.Stop(Pause::Build);
      }
      return Move(g, CommandKey::CBL, houses);
    }
    case Pause::Mortgage:
      pace.Stop(Pause::Mortgage);
      return Move(g, CommandKey::TRO);
    case Pause::Propose:
      pace.Stop(Pause::Propose);
      return ComputerMove{plan_.Answering, MakeCommand(CommandKey::CPA)};
    default:
      return std::nullopt;
  }
}

}  // namespace kelvaro

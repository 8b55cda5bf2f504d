#include "core/checks.h"

#include <algorithm>

#include "core/commands.h"
#include "core/debts.h"
#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

bool CardShown(const Game& g) {
  return g.NewsDeck.Current > 0 || g.AlienDeck.Current > 0;
}

bool Solvent(const Game& g) {
  return g.Current().Money >= 0;
}

bool Both(const TActionFlags& f) {
  return f.Enabled && f.Visible;
}

int Partner(const Game& g) {
  return g.PartnerSide.Player;
}

// A partner the arrows can reach: the bank, or another player in the game
// who is not out.
bool PartnerValid(const Game& g) {
  const int p = Partner(g);
  if (p == 0) return true;
  return p >= 1 && p <= g.PlayerCount && p != g.CurrentPlayer && g.Player(p).Bankrupt == 0;
}

// The player on turn is a real player of this game.
bool TurnValid(const Game& g) {
  return g.CurrentPlayer >= 1 && g.CurrentPlayer <= g.PlayerCount && g.PlayerCount <= 4;
}

}  // namespace

bool TurnBusy(const Game& g) {
  // While an offer waits for its answer the turn waits with it: a roll, a
  // purchase or the turn's end would change what the offer stands on.
  return !TurnValid(g) || g.TokenMoving != 0 || CardShown(g) || g.Winner != 0 || OfferFrozen(g);
}

bool ComputerHoldsTurn(const Game& g) {
  return TurnValid(g) && g.Current().Human == 0;
}

bool CanRollDice(const Game& g) {
  return !TurnBusy(g) && Solvent(g) && Both(g.Actions[actDice]);
}

bool CanBuyLand(const Game& g) {
  if (TurnBusy(g)) return false;
  const TPlayer& p = g.Current();
  const TLand& land = g.Square(p.Position);
  // The buy offer follows the money: worked out afresh, as SettleTurn does
  // after every command.
  return GroupOf(p.Position) != 0 && land.IsSpecial == 0 && land.Sold == 0 && land.Owner == 0 &&
         p.Money >= land.Price;
}

bool CanPayRelease(const Game& g) {
  if (TurnBusy(g)) return false;
  const TPlayer& p = g.Current();
  // The same rule SettleTurn uses for showing the pay picture.
  return !g.Actions[actNext].Visible && p.InHospital == 1 && p.Money >= kReleaseFee;
}

bool CanWaitTurn(const Game& g) {
  if (TurnBusy(g)) return false;
  const TPlayer& p = g.Current();
  return g.Actions[actWait].Visible && p.InHospital == 1 && p.HospitalTurns >= 1 &&
         p.HospitalTurns <= kHospitalStay;
}

bool CanUseReleaseCard(const Game& g) {
  if (TurnBusy(g)) return false;
  const TPlayer& p = g.Current();
  return g.Actions[actUseCard].Visible && p.InHospital == 1 && p.HasReleaseCard == 1;
}

bool CanEndTurn(const Game& g) {
  // Enabled follows the money: worked out afresh.
  return !TurnBusy(g) && Solvent(g) && g.Actions[actNext].Visible;
}

bool CanConfirmCard(const Game& g) {
  return TurnValid(g) && g.TokenMoving == 0 && g.Winner == 0 && CardShown(g);
}

bool CanFinishTurn(const Game& g) {
  if (!TurnValid(g) || g.TokenMoving != 0 || g.Winner != 0 || OfferFrozen(g)) return false;
  // A human's flag follows IsBankrupt (SettleTurn after every command); a
  // computer sets its own when it gives up.
  return g.Current().Human != 0 ? IsBankrupt(g) : g.Current().Bankrupt != 0;
}

bool CanOpenTrade(const Game& g) {
  return !TurnBusy(g) && g.Actions[actTrade].Enabled;
}

bool CanDealCard(const Game& g, bool news) {
  if (!TurnValid(g) || g.TokenMoving != 0 || g.Winner != 0 || CardShown(g)) return false;
  return g.CardDue == (news ? kCardDueNews : kCardDueAlien);
}

bool TradeOpen(const Game& g) {
  return g.TurnScreen == ssTrade && TurnValid(g) && g.Winner == 0 && PartnerValid(g);
}

// The offer may change: the trade screen is open and no proposal waits for
// its answer (a frozen offer is changed by nothing, on every computer).
bool OfferOpen(const Game& g) {
  return TradeOpen(g) && !OfferFrozen(g);
}

bool CanTradeSelect(const Game& g, int player) {
  if (!OfferOpen(g)) return false;
  return player == g.CurrentPlayer || (player != 0 && player == Partner(g));
}

bool CanSetMortgageMode(const Game& g) {
  return OfferOpen(g) && Partner(g) == 0;
}

bool CanStepOfferMoney(const Game& g, int side, int amount) {
  if (!OfferOpen(g) || Partner(g) == 0) return false;
  if (std::find(std::begin(kOfferSteps), std::end(kOfferSteps), amount) == std::end(kOfferSteps))
    return false;
  if (side != kOwnSide && side != kPartnerSide) return false;
  const TTradeSide& s = side == kOwnSide ? g.OwnSide : g.PartnerSide;
  if (s.Player < 1 || s.Player > 4) return false;
  // Only money the side's player holds; the sum can then never run past it.
  return static_cast<long long>(g.Player(s.Player).Money) >=
         static_cast<long long>(s.Money) + amount;
}

bool CanChangePartner(const Game& g) {
  return OfferOpen(g);
}

bool CanProposeTrade(const Game& g) {
  return OfferOpen(g) && Partner(g) != 0;
}

bool CanExecuteTrade(const Game& g, int by, int mark) {
  if (!TradeOpen(g)) return false;
  if (mark != 0 && mark != OfferMark(g)) return false;  // not the offer he saw
  // The partner answers a pending offer from his own seat, in every kind of
  // game: his OK alone carries it out.
  if (OfferFrozen(g)) return Partner(g) != 0 && by == Partner(g) && by != g.CurrentPlayer;
  if (by != g.CurrentPlayer) return false;
  // The bank settles at once and the computer makes up its mind; a person
  // is asked first (TRP).
  return Partner(g) == 0 || g.PartnerIsComputer != 0;
}

bool CanCancelTrade(const Game& g, int by) {
  if (!TradeOpen(g)) return false;
  // The player on turn leaves the screen, or takes a pending offer back.
  if (by == g.CurrentPlayer) return true;
  return OfferFrozen(g) && Partner(g) != 0 && by == Partner(g);
}

bool OwnsCompleteGroup(const Game& g, int group) {
  if (group < 1 || group > kStreetGroups || !TurnValid(g)) return false;
  for (int s : GroupSquares(group)) {
    const TLand& land = g.Square(s);
    if (land.Owner != g.CurrentPlayer || land.Mortgaged != 0) return false;
  }
  return true;
}

bool CanSelectBuild(const Game& g, int square) {
  if (!TurnValid(g) || g.TokenMoving != 0 || g.Winner != 0 || g.TurnScreen == ssTrade) {
    return false;
  }
  return OwnsCompleteGroup(g, GroupOf(square));
}

bool CanApplyBuild(const Game& g, int n) {
  if (g.TurnScreen != ssBuild || !TurnValid(g) || g.TokenMoving != 0 || g.Winner != 0) {
    return false;
  }
  if (n < 0 || n > kMaxHouses) return false;
  if (g.SelectedSquare < 0 || g.SelectedSquare >= kSquareCount) return false;
  if (!OwnsCompleteGroup(g, GroupOf(g.SelectedSquare))) return false;
  const TLand& land = g.Square(g.SelectedSquare);
  int cost = (n - land.Houses) * land.HouseCost;
  if (n < land.Houses) cost /= 2;
  // ApplyBuild's own rule: a level the player cannot pay for is not offered.
  return !(cost > g.Current().Money && cost >= 0);
}

bool CanCloseBuild(const Game& g) {
  return g.TurnScreen == ssBuild;
}

bool LobbyOpen(const Game& g) {
  // A local game sets its seats up before it runs; a network game's lobby
  // closes when the last player presses Start, and at the latest with the
  // game's first roll.
  if (g.NetworkGame == 0 && g.NoGameRunning == 0) return false;
  return g.StartedCount < g.PlayerCount && g.Die1 == 0;
}

bool CanSetPlayerCount(const Game& g, int n) {
  return LobbyOpen(g) && n >= 2 && n <= 4 && n > g.StartedCount;
}

namespace {

// The last player to press Start sends its name and token right after its
// start mark: they still count until the first roll of the game.
bool JustStarted(const Game& g) {
  return g.NetworkGame != 0 && g.StartedCount == g.PlayerCount && g.Die1 == 0 && g.TokenMoving == 0;
}

}  // namespace

bool CanNamePlayer(const Game& g, int slot, int by) {
  return slot >= 1 && slot <= 4 && slot == by && (LobbyOpen(g) || JustStarted(g));
}

bool CanPickToken(const Game& g, int slot, int by) {
  return slot >= 1 && slot <= 4 && slot == by && (LobbyOpen(g) || JustStarted(g));
}

bool CanMarkStarted(const Game& g) {
  return LobbyOpen(g);
}

bool CanChangeSeatPlayer(const Game& g, int slot) {
  return slot >= 1 && slot <= 4 && g.Winner == 0;
}

}  // namespace kelvaro

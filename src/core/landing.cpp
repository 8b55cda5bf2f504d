/*
 * Settles what a player owes, gets or may buy on the square where the token stopped. LandOnSquare
 * calls the rules one after another, and those shown here test for themselves whether the square
 * concerns them. They work on the player on turn through g.Current(), so CurrentPlayer must be
 * set. BuyLand is the separate step that carries out the offer UpdateBuyOffer made.
 */
#include "core/landing.h"

#include <array>

#include "core/cards.h"
#include "core/game.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

constexpr std::array<int, 4> kStarports{5, 15, 25, 35};
constexpr std::array<int, 2> kUtilities{12, 28};
constexpr int kPirates1 = 4;
constexpr int kPirates1Tax = 250;
constexpr int kPirates2 = 38;
constexpr int kPirates2Tax = 125;

// Owned by a player other than the one on turn.
bool OwedRent(const Game& g, const TLand& land) {
  return land.Owner != 0 && land.Owner != g.CurrentPlayer;
}

// Mortgaged squares are left out, so the result can be 0 even for an owner who holds some of them.
template <std::size_t N>
int CountOwned(const Game& g, const std::array<int, N>& squares, int owner) {
  int n = 0;
  for (int s : squares) {
    const TLand& land = g.Square(s);
    n += land.Owner == owner && land.Mortgaged == 0 ? 1 : 0;
  }
  return n;
}

}  // namespace

// The owner gets the full amount even if the payer cannot cover it. The payer's money may go below
// zero, which is the debt IsBankrupt looks at.
void PayPlayer(Game& g, int owner, int amount) {
  g.Current().Money -= amount;
  g.Player(owner).Money += amount;
}

void LandOnSquare(Game& g) {
  for (TGameAction a : {actPay, actWait, actUseCard}) g.Actions[a].Visible = false;
  // For a player in hospital the landing ends here, with no rent, tax or purchase offer.
  if (g.Current().InHospital != 1) {
    PlanetRent(g, g.Current().Position);
    StarportRent(g);
    UtilityRent(g);
    FixedSquare(g);
    NewsSquare(g);
    AlienSquare(g);
    // Comes last, so that the price is compared with the money left after the rules above.
    UpdateBuyOffer(g);
  }
}

void PlanetRent(Game& g, int square) {
  const TLand& land = g.Square(square);
  if (land.Sold != 1 || !OwedRent(g, land)) return;
  if (land.IsStation != 0 || land.IsUtility != 0 || land.Mortgaged != 0) return;
  // The number of houses is the index: an empty street costs Rent[0], one with three houses
  // Rent[3].
  PayPlayer(g, land.Owner, land.Rent[static_cast<std::size_t>(land.Houses)]);
}

void StarportRent(Game& g) {
  const TLand& land = g.Square(g.Current().Position);
  if (land.IsStation != 1 || !OwedRent(g, land)) return;
  // The square's own mortgage only lowers the count; it never cancels the rent.
  const int n = CountOwned(g, kStarports, land.Owner);
  // An owner of three starports with one mortgaged gets Rent[2]; with all of them mortgaged the
  // index is 0.
  PayPlayer(g, land.Owner, land.Rent[static_cast<std::size_t>(n)]);
}

void UtilityRent(Game& g) {
  const TLand& land = g.Square(g.Current().Position);
  if (land.IsUtility != 1 || !OwedRent(g, land)) return;
  const int n = CountOwned(g, kUtilities, land.Owner);
  // DiceSum must still hold the roll that counts for this landing: with an entry of 4 and a sum of
  // 7 the rent is 28.
  PayPlayer(g, land.Owner, land.Rent[static_cast<std::size_t>(n)] * g.DiceSum);
}

void FixedSquare(Game& g) {
  TPlayer& p = g.Current();
  if (p.Position == kPirates1) {
    p.Money -= kPirates1Tax;
    g.Pot += kPirates1Tax;
  }
  if (p.Position == kPirates2) {
    p.Money -= kPirates2Tax;
    g.Pot += kPirates2Tax;
  }
  if (p.Position == kStartSquare) p.Money += kStartBonus;
  // The taxes above collect in Pot and are paid out whole here: 250 and 125 would give 375, and
  // the next collection starts from 0.
  if (p.Position == kTreasureSquare) {
    p.Money += g.Pot;
    g.Pot = 0;
  }
  if (p.Position == kShipSquare) {
    p.InHospital = 1;
    p.HospitalTurns = kHospitalStay;
    g.Actions[actDice].Enabled = false;
    g.Actions[actNext].Visible = false;
    g.Actions[actBuyLand].Enabled = false;
    // Only starts the walk to the hospital; FrameTick moves the token a step per tick while
    // TokenMoving is 1.
    g.TargetSquare = kHospitalSquare;
    g.TokenMoving = 1;
  }
}

void UpdateBuyOffer(Game& g) {
  g.Actions[actBuyLand].Enabled = false;
  const TPlayer& p = g.Current();
  const TLand& land = g.Square(p.Position);
  // Money equal to the price is enough and leaves the player with 0.
  if (land.Sold == 0 && p.Money >= land.Price) {
    g.Actions[actBuyLand].Enabled = true;
    g.Actions[actBuyLand].Visible = true;
  }
}

// Expects a square that is unsold and affordable, as UpdateBuyOffer has tested; neither is tested
// again here.
void BuyLand(Game& g) {
  TPlayer& p = g.Current();
  TLand& land = g.Square(p.Position);
  p.Money -= land.Price;
  land.OwnerName.assign(p.Name.text());
  land.Sold = 1;
  land.Owner = static_cast<std::int8_t>(g.CurrentPlayer);
  g.Actions[actBuyLand].Enabled = false;
  // While the dice are still visible, buying does not bring up the Next button.
  if (!g.Actions[actDice].Visible) g.Actions[actNext].Visible = true;
}

}  // namespace kelvaro

#include "core/cards.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/game.h"
#include "core/landing.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

constexpr std::array<int, 3> kNewsSquares{2, 17, 33};
constexpr std::array<int, 3> kAlienSquares{7, 22, 36};

bool AllUsed(const TCardDeck& deck) {
  return std::all_of(deck.Used.begin(), deck.Used.end(), [](std::uint8_t u) { return u == 1; });
}

void HideTurnActions(Game& g) {
  for (TGameAction a : {actDice, actNext, actBuyLand, actTrade}) g.Actions[a].Visible = false;
}

template <std::size_t N>
bool On(const Game& g, const std::array<int, N>& squares) {
  const int pos = g.Current().Position;
  return std::find(squares.begin(), squares.end(), pos) != squares.end();
}

// The landing asks for a card: the order draws it and deals it as a command
// of its own ("CHS "/"CHN "), so every computer deals the same card and none
// takes a card that no landing asked for.
void DealOnSquare(Game& g, const TCardDeck& deck) {
  g.CardDue = &deck == &g.NewsDeck ? kCardDueNews : kCardDueAlien;
  HideTurnActions(g);
}

// A card that moves the token.
void CardWalk(Game& g, int target) {
  for (TGameAction a : {actDice, actBuyLand, actTrade}) g.Actions[a].Visible = false;
  g.CardMove = 1;
  g.TargetSquare = target;
  g.TokenMoving = 1;
}

// Each card that costs per house charges every square the player owns.
int HousesOwned(const Game& g) {
  int houses = 0;
  for (int s = 1; s < kSquareCount; ++s) {
    if (g.Square(s).Owner == g.CurrentPlayer) houses += g.Square(s).Houses;
  }
  return houses;
}

void PayToPot(Game& g, int amount) {
  g.Current().Money -= amount;
  g.Pot += amount;
}

}  // namespace

void ResetDeck(TCardDeck& deck) {
  deck.Current = 0;
  deck.Used.fill(0);
}

int PickCard(Rng& random, const TCardDeck& deck) {
  const bool fresh = AllUsed(deck);
  int r = 0;
  do {
    r = random.Range(1, 10);
  } while (!fresh && deck.used(r));
  return r;
}

TCardDeck* DueDeck(Game& g) {
  if (g.CardDue == kCardDueNews) return &g.NewsDeck;
  if (g.CardDue == kCardDueAlien) return &g.AlienDeck;
  return nullptr;
}

void ShowCard(Game& g, TCardDeck& deck, int card) {
  // Dealing the eleventh card clears the deck on every instance alike, so the
  // decks stay the same everywhere whoever drew.
  if (AllUsed(deck)) deck.Used.fill(0);
  deck.setUsed(card, true);
  deck.Current = card;
  g.CardDue = 0;
  HideTurnActions(g);
}

void NewsSquare(Game& g) {
  if (On(g, kNewsSquares)) DealOnSquare(g, g.NewsDeck);
}

void AlienSquare(Game& g) {
  if (On(g, kAlienSquares)) DealOnSquare(g, g.AlienDeck);
}

void ApplyCard(Game& g) {
  if (g.NewsDeck.Current > 0) ApplyNewsCard(g, g.NewsDeck.Current);
  if (g.AlienDeck.Current > 0) ApplyAlienCard(g, g.AlienDeck.Current);
  g.NewsDeck.Current = 0;
  g.AlienDeck.Current = 0;
  if (g.CardMove == 0) {
    for (TGameAction a : {actNext, actBuyLand, actTrade}) g.Actions[a].Visible = true;
  }
  // A card that moves the token: it walks there now.
  Walk(g);
}

void ApplyAlienCard(Game& g, int card) {
  TPlayer& p = g.Current();
  const int pos = p.Position;
  switch (card) {
    case 1:
      CardWalk(g, 8);
      PlanetRent(g, 8);
      break;
    case 2:
      CardWalk(g, kStartSquare);
      break;
    case 3:
      for (int q = 1; q <= g.PlayerCount; ++q) PayPlayer(g, q, 75);
      break;
    case 4:
      PayToPot(g, 35 * HousesOwned(g));
      break;
    case 5: {
      const int port = pos <= 5 ? 5 : pos <= 15 ? 15 : pos <= 25 ? 25 : pos <= 35 ? 35 : 5;
      CardWalk(g, port);
      const TLand& land = g.Square(port);
      if (land.Owner != 0 && land.Owner != g.CurrentPlayer) {
        // Unlike landing, every starport of the owner counts, mortgaged or not.
        int n = 0;
        for (int s : {5, 15, 25, 35}) n += g.Square(s).Owner == land.Owner ? 1 : 0;
        PayPlayer(g, land.Owner, 3 * land.Rent[static_cast<std::size_t>(n)]);
      }
      break;
    }
    case 6:
      CardWalk(g, 26);
      PlanetRent(g, 26);
      break;
    case 7:
      p.HasReleaseCard = 1;
      break;
    case 8: {
      const int utility = pos <= 12 ? 12 : pos <= 28 ? 28 : 12;
      CardWalk(g, utility);
      const TLand& land = g.Square(utility);
      if (land.Owner != 0 && land.Owner != g.CurrentPlayer) {
        PayPlayer(g, land.Owner, 15 * g.DiceSum);
      }
      break;
    }
    case 9:
      // Three squares back; past Start the walk wraps round to 39.
      CardWalk(g, pos >= 3 ? pos - 3 : pos - 3 + kSquareCount);
      g.MovingBack = 1;
      break;
    case 10:
      PayToPot(g, 45);
      break;
    default:
      break;
  }
}

void ApplyNewsCard(Game& g, int card) {
  TPlayer& p = g.Current();
  switch (card) {
    case 1:
      p.HasReleaseCard = 1;
      break;
    case 2:
      p.Money += 100;
      break;
    case 3:
      PayToPot(g, 100);
      break;
    case 4:
      PayToPot(g, 40 * HousesOwned(g));
      break;
    case 5:
      p.Money += 120;
      break;
    case 6:
      p.Money += 350;
      break;
    case 7:
      for (int q = 1; q <= g.PlayerCount; ++q) {
        g.Player(q).Money -= 60;
        p.Money += 60;
      }
      break;
    case 8:
      p.Money += 30;
      break;
    case 9:
      p.Money += 75;
      break;
    case 10:
      for (TGameAction a : {actDice, actBuyLand, actTrade, actNext}) {
        g.Actions[a].Visible = false;
      }
      p.InHospital = 1;
      p.HospitalTurns = kHospitalStay;
      g.TargetSquare = kHospitalSquare;
      g.TokenMoving = 1;
      break;
    default:
      break;
  }
}

}  // namespace kelvaro

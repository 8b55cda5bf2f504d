// What the square does when a walk ends on it, and buying it.
#pragma once

namespace kelvaro {

struct Game;

inline constexpr int kStartSquare = 0;
inline constexpr int kTreasureSquare = 20;
inline constexpr int kShipSquare = 30;

void LandOnSquare(Game& g);
void PlanetRent(Game& g, int square);
void StarportRent(Game& g);
void UtilityRent(Game& g);
void FixedSquare(Game& g);
void UpdateBuyOffer(Game& g);
void BuyLand(Game& g);  // actBuyLand; no checks of its own

// The current player pays `amount` to player `owner` (1..4); never refused.
void PayPlayer(Game& g, int owner, int amount);

}  // namespace kelvaro

/*
 * Checks what landing on a square does to money, the pot and the offer to buy. LandBy places the
 * current player and sets the dice without a walk, then calls LandOnSquare, so the tests see the
 * effect of the landing alone. Expected rents and prices are read from the same board the rules
 * use, while the tax and start amounts are written out as numbers. UpdateBuyOffer and BuyLand go
 * by the current player's position, so they can follow a landing or a position set by hand.
 */
#include "core/landing.h"

#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;
using testing::Own;

// Player 1 lands on `square` by a roll of d1 + d2.
void LandBy(Game& g, int square, int d1 = 1, int d2 = 2) {
  // The dice matter after the move too: utility rent is a multiple of the roll, so DiceSum must
  // agree with the two dice.
  g.Current().Position = square;
  g.Die1 = static_cast<std::uint8_t>(d1);
  g.Die2 = static_cast<std::uint8_t>(d2);
  g.DiceSum = static_cast<std::uint8_t>(d1 + d2);
  LandOnSquare(g);
}

class PlanetRentTest : public ::testing::TestWithParam<int> {};

TEST_P(PlanetRentTest, ChargesTheRentOfTheHouses) {
  const int houses = GetParam();
  Game g = BoardGame();
  Own(g, 9, 2, houses);
  LandBy(g, 9);
  const int rent = g.Square(9).Rent[static_cast<std::size_t>(houses)];
  // A rent of 0 would let the money checks pass with nothing charged.
  ASSERT_GT(rent, 0);
  EXPECT_EQ(g.Player(1).Money, 1500 - rent);
  EXPECT_EQ(g.Player(2).Money, 1500 + rent);
}

// The end of Range is left out, so this runs for 0 to 5 houses.
INSTANTIATE_TEST_SUITE_P(Houses, PlanetRentTest, ::testing::Range(0, 6));

TEST(Landing, NoRentOnOwnOrMortgagedPlanet) {
  Game g = BoardGame();
  Own(g, 9, 1, 3);
  LandBy(g, 9);
  Own(g, 11, 2, 0, true);
  LandBy(g, 11);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(g.Player(p).Money, 1500);
}

struct PortCase {
  std::vector<int> owned;      // by player 2
  std::vector<int> mortgaged;  // of those
  int land, n;                 // landed square, rent index charged
};

class StarportTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(StarportTest, RentCountsUnmortgagedStarports) {
  const PortCase c = GetParam();
  Game g = BoardGame();
  for (int s : c.owned) {
    Own(g, s, 2, 0, std::find(c.mortgaged.begin(), c.mortgaged.end(), s) != c.mortgaged.end());
  }
  LandBy(g, c.land);
  const int rent = g.Square(c.land).Rent[static_cast<std::size_t>(c.n)];
  EXPECT_EQ(g.Player(1).Money, 1500 - rent);
  EXPECT_EQ(g.Player(2).Money, 1500 + rent);
}

// With 5, 15 and 25 owned and 15 mortgaged, two count, so Rent[2] is due on 5 and on the mortgaged
// 15 itself, unlike a mortgaged planet. A lone mortgaged port uses Rent[0].
INSTANTIATE_TEST_SUITE_P(Ports, StarportTest,
                         ::testing::Values(PortCase{{5, 15, 25}, {15}, 5, 2},
                                           PortCase{{5, 15, 25}, {15}, 15, 2},
                                           PortCase{{5, 15, 25, 35}, {}, 35, 4},
                                           PortCase{{15}, {15}, 15, 0}, PortCase{{25}, {}, 25, 1}));

TEST(Landing, UtilityRentMultipliesTheRoll) {
  Game g = BoardGame();
  Own(g, 12, 2);
  Own(g, 28, 2);
  LandBy(g, 28, 4, 5);
  const int rent = g.Square(28).Rent[2] * 9;
  EXPECT_EQ(g.Player(1).Money, 1500 - rent);
  EXPECT_EQ(g.Player(2).Money, 1500 + rent);
  // With 12 mortgaged one utility counts, and a roll of 9 costs Rent[1] * 9.
  g.Square(12).Mortgaged = 1;
  LandBy(g, 28, 4, 5);
  EXPECT_EQ(g.Player(1).Money, 1500 - rent - g.Square(28).Rent[1] * 9);
}

struct FixedCase {
  int square, money, pot;
  int moneyAfter, potAfter;
};

class FixedSquareTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSquareTest, TaxesPotAndStart) {
  const FixedCase c = GetParam();
  Game g = BoardGame();
  g.Current().Money = c.money;
  g.Pot = c.pot;
  LandBy(g, c.square);
  EXPECT_EQ(g.Current().Money, c.moneyAfter);
  EXPECT_EQ(g.Pot, c.potAfter);
}

// Square 4 takes 250 into the pot even if it means debt: 100 becomes -150. Square 38 takes 125, so
// the pot goes from 50 to 175. Square 20 pays out the pot and empties it, and square 0 adds 300.
INSTANTIATE_TEST_SUITE_P(
    Squares, FixedSquareTest,
    ::testing::Values(FixedCase{4, 100, 0, -150, 250}, FixedCase{38, 1000, 50, 875, 175},
                      FixedCase{20, 1000, 0, 1000, 0}, FixedCase{20, 1000, 420, 1420, 0},
                      FixedCase{0, 10, 7, 310, 7}, FixedCase{10, 10, 7, 10, 7}));

TEST(Landing, NothingHappensToAPlayerInHospital) {
  Game g = BoardGame();
  g.Current().InHospital = 1;
  Own(g, 9, 2, 2);
  LandBy(g, 9);
  LandBy(g, 4);
  EXPECT_EQ(g.Current().Money, 1500);
  EXPECT_EQ(g.Pot, 0);
}

TEST(Landing, BuyWithExactlyThePrice) {
  Game g = BoardGame();
  const int price = g.Square(8).Price;
  g.Current().Money = price;
  g.Actions[actBuyLand].Visible = false;
  LandBy(g, 8);
  EXPECT_TRUE(g.Actions[actBuyLand].Enabled);
  EXPECT_TRUE(g.Actions[actBuyLand].Visible);
  // Hidden first, so that the check below proves BuyLand shows actNext.
  g.Actions[actDice].Visible = false;
  g.Actions[actNext].Visible = false;
  BuyLand(g);
  EXPECT_EQ(g.Current().Money, 0);
  EXPECT_EQ(g.Square(8).Owner, 1);
  EXPECT_EQ(g.Square(8).Sold, 1);
  EXPECT_EQ(g.Square(8).OwnerName.text(), "Player 1");
  EXPECT_FALSE(g.Actions[actBuyLand].Enabled);
  EXPECT_TRUE(g.Actions[actNext].Visible);
  UpdateBuyOffer(g);
  EXPECT_FALSE(g.Actions[actBuyLand].Enabled);
  EXPECT_TRUE(g.Actions[actBuyLand].Visible);  // never hidden by the offer
}

TEST(Landing, BuyOfferFollowsMoney) {
  Game g = BoardGame();
  g.Current().Position = 39;
  // One short of the price, then exactly the price, to fix the limit of the offer.
  g.Current().Money = g.Square(39).Price - 1;
  UpdateBuyOffer(g);
  EXPECT_FALSE(g.Actions[actBuyLand].Enabled);
  g.Current().Money += 1;
  UpdateBuyOffer(g);
  EXPECT_TRUE(g.Actions[actBuyLand].Enabled);
}

}  // namespace
}  // namespace kelvaro

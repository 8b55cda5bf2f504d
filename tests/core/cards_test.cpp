/*
 * Checks a card's way from the landing to its effect. LandOnSquare only notes in CardDue which
 * deck is asked, GameOrder then draws a card and gives it as a command, ShowCard marks it used and
 * puts it on show, and ApplyCard carries it out. The effect tests skip the first steps through
 * Confirm. Their sums start from the 1500 each player of BoardGame holds, with player 1 on turn.
 */
#include "core/cards.h"

#include <set>

#include "clock/timer_pacing.h"
#include "core/landing.h"
#include "core/order.h"
#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;
using testing::Own;

// Player 1 stands on `square` with card `card` of the deck on show; it is
// confirmed (a walk it starts ends at once).
void Confirm(Game& g, bool news, int card, int square) {
  // Setting the position directly runs no landing, so neither rent nor a card request mixes with
  // the card's own effect.
  g.Current().Position = square;
  (news ? g.NewsDeck : g.AlienDeck).Current = card;
  ApplyCard(g);
}

TEST(Deck, TenDrawsDealEveryCardOnceThenTheDeckClears) {
  Game g = BoardGame();
  Rng random(3);
  std::set<int> seen;
  for (int i = 0; i < 10; ++i) {
    // ShowCard's mark in Used is what keeps PickCard from drawing the same card again.
    ShowCard(g, g.NewsDeck, PickCard(random, g.NewsDeck));
    seen.insert(g.NewsDeck.Current);
  }
  EXPECT_EQ(seen.size(), 10u);
  // With all ten marked, the eleventh draw starts the deck afresh, leaving its own mark as the
  // only one.
  ShowCard(g, g.NewsDeck, PickCard(random, g.NewsDeck));
  int used = 0;
  for (auto u : g.NewsDeck.Used) used += u;
  EXPECT_EQ(used, 1);
  EXPECT_TRUE(g.NewsDeck.used(g.NewsDeck.Current));
  ResetDeck(g.NewsDeck);
  EXPECT_EQ(g.NewsDeck, TCardDeck{});
}

TEST(Deck, LandingOnACardSquareAsksForACardAndHoldsTheTurn) {
  Game g = BoardGame();
  g.Current().Position = 36;
  LandOnSquare(g);
  EXPECT_EQ(g.CardDue, kCardDueAlien);
  EXPECT_EQ(g.AlienDeck.Current, 0);  // the order deals it
  for (TGameAction a : {actDice, actNext, actBuyLand, actTrade}) {
    EXPECT_FALSE(g.Actions[a].Visible) << ActionName(a);
  }
}

// The order deals the card a roll's landing asked for, as a command of its
// own that every computer applies; a card nobody asked for is refused.
TEST(Deck, TheOrderDealsTheCardTheLandingAskedFor) {
  Game g = BoardGame();
  TimerSet timers;
  TimerPacing pace(timers);
  GameOrder order(g, pace, 11);
  std::vector<std::string> applied;
  order.applied = [&](int by, const Command& c) {
    applied.push_back(std::to_string(by) + " " + EncodeCommand(c));
  };
  // No landing has asked for a card yet.
  EXPECT_EQ(order.Give(1, MakeCommand(CommandKey::CHS, 3)), Receipt::Refused);
  // From 14 the roll of 1 and 2 leads to 17, a news square.
  g.Current().Position = 14;
  // The deal follows within the same request, so both commands are already applied when it
  // returns.
  ASSERT_EQ(order.Request(1, MakeCommand(CommandKey::DIC, 1, 2)), Receipt::Performed);
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[0], "1 DIC 12");
  ASSERT_EQ(applied[1].substr(0, 6), "1 CHS ");
  const int card = std::stoi(applied[1].substr(6));
  EXPECT_EQ(g.NewsDeck.Current, card);
  EXPECT_EQ(g.CardDue, 0);
  // The first deal set CardDue back to 0, so the same card is refused a second time.
  EXPECT_EQ(order.Give(1, MakeCommand(CommandKey::CHS, card)), Receipt::Refused);
}

struct MoneyCard {
  bool news;
  int card;
  int money, pot;  // change to player 1 and the pot
};

class MoneyCardTest : public ::testing::TestWithParam<MoneyCard> {};

TEST_P(MoneyCardTest, PaysAndShowsTheTurnAgain) {
  const MoneyCard c = GetParam();
  Game g = BoardGame();
  // A card that charges by the house must count 2 + 1 = 3; the four on square 13 belong to player
  // 2.
  Own(g, 9, 1, 2);  // three houses in all
  Own(g, 11, 1, 1);
  Own(g, 13, 2, 4);  // another's houses cost nothing
  Confirm(g, c.news, c.card, c.news ? 17 : 22);
  EXPECT_EQ(g.Current().Money, 1500 + c.money);
  EXPECT_EQ(g.Pot, c.pot);
  EXPECT_EQ(g.NewsDeck.Current, 0);
  EXPECT_EQ(g.AlienDeck.Current, 0);
  EXPECT_TRUE(g.Actions[actNext].Visible);
  EXPECT_TRUE(g.Actions[actTrade].Visible);
}

// What a player loses goes to the pot, so -120 leaves 120 there, while a gain leaves the pot
// alone. News card 1 and alien card 7 move no money: they are the release cards.
INSTANTIATE_TEST_SUITE_P(Cards, MoneyCardTest,
                         ::testing::Values(MoneyCard{true, 2, 100, 0},
                                           MoneyCard{true, 3, -100, 100},
                                           MoneyCard{true, 4, -120, 120},
                                           MoneyCard{true, 5, 120, 0}, MoneyCard{true, 6, 350, 0},
                                           MoneyCard{true, 8, 30, 0}, MoneyCard{true, 9, 75, 0},
                                           MoneyCard{false, 4, -105, 105},
                                           MoneyCard{false, 10, -45, 45}, MoneyCard{true, 1, 0, 0},
                                           MoneyCard{false, 7, 0, 0}));

TEST(Cards, EveryPlayerCardsIncludeTheBankruptAndThePlayerHimself) {
  // Player 1 also pays himself, which cancels out, so three payments of 75 cost him only 150.
  Game g = BoardGame(3);
  g.Player(3).Bankrupt = 1;
  Confirm(g, false, 3, 7);  // pay 75 to each
  EXPECT_EQ(g.Player(1).Money, 1500 - 150);
  EXPECT_EQ(g.Player(2).Money, 1575);
  EXPECT_EQ(g.Player(3).Money, 1575);
  EXPECT_EQ(g.Player(4).Money, 1500);  // not in a three-player game
  Game h = BoardGame(4);
  Confirm(h, true, 7, 2);  // collect 60 from each
  EXPECT_EQ(h.Player(1).Money, 1500 + 180);
  for (int p = 2; p <= 4; ++p) EXPECT_EQ(h.Player(p).Money, 1440);
}

TEST(Cards, ReleaseCardIsHeldOnce) {
  Game g = BoardGame();
  // Each deck has a release card; the second one leaves the count at 1.
  Confirm(g, false, 7, 7);
  Confirm(g, true, 1, 2);
  EXPECT_EQ(g.Current().HasReleaseCard, 1);
}

struct MoveCard {
  int card, from, to, money;  // money: change to player 1 with nothing owned
};

class AlienMoveTest : public ::testing::TestWithParam<MoveCard> {};

TEST_P(AlienMoveTest, WalksToItsSquare) {
  const MoveCard c = GetParam();
  Game g = BoardGame();
  g.DiceSum = 4;
  Confirm(g, false, c.card, c.from);
  EXPECT_EQ(g.Current().Position, c.to);
  EXPECT_EQ(g.Current().Money, 1500 + c.money);
  EXPECT_EQ(g.TokenMoving, 0);
  EXPECT_EQ(g.CardMove, 0);
  EXPECT_EQ(g.MovingBack, 0);
  const TLand& land = g.Square(c.to);
  const bool forSale = land.Owner == 0 && land.IsSpecial == 0;
  EXPECT_EQ(g.Actions[actBuyLand].Enabled, forSale);
  // For a square that is not for sale only Enabled is fixed; the button may be shown or hidden.
  if (forSale) {
    EXPECT_TRUE(g.Actions[actBuyLand].Visible);
  }
}

// Passing Start brings 300, as from 36 to 8, and stopping on it 600. Cards 5 and 8 lead to the
// next station or utility ahead, going round the board when needed: from 36 they reach 5 and 12.
// Card 9 goes three squares back, and from 7 that ends on square 4, which costs 250.
INSTANTIATE_TEST_SUITE_P(Moves, AlienMoveTest,
                         ::testing::Values(MoveCard{1, 7, 8, 0}, MoveCard{1, 36, 8, 300},
                                           MoveCard{2, 22, 0, 600}, MoveCard{5, 36, 5, 300},
                                           MoveCard{5, 7, 15, 0}, MoveCard{5, 22, 25, 0},
                                           MoveCard{6, 22, 26, 0}, MoveCard{8, 7, 12, 0},
                                           MoveCard{8, 22, 28, 0}, MoveCard{8, 36, 12, 300},
                                           MoveCard{9, 7, 4, -250}, MoveCard{9, 22, 19, 0}));

TEST(Cards, MoveCardsChargeTheOwnerWhenApplied) {
  Game g = BoardGame();
  // No dice are rolled here, so the sum the utility's charge needs is set by hand.
  g.DiceSum = 7;
  Own(g, 8, 2, 1);
  Own(g, 26, 3, 2);
  Own(g, 5, 4);
  Own(g, 25, 4, 0, true);  // counts for the card although mortgaged
  Own(g, 28, 2);
  Confirm(g, false, 1, 7);
  EXPECT_EQ(g.Player(2).Money, 1500 + g.Square(8).Rent[1]);
  Confirm(g, false, 6, 22);
  EXPECT_EQ(g.Player(3).Money, 1500 + g.Square(26).Rent[2]);
  Confirm(g, false, 5, 36);
  // Player 4 owns two stations, hence Rent[2], and the card takes three times that.
  EXPECT_EQ(g.Player(4).Money, 1500 + 3 * g.Square(5).Rent[2]);
  Confirm(g, false, 8, 22);
  // The utility costs 15 times the dice sum, 15 * 7 = 105, on top of the rent player 2 already
  // had.
  EXPECT_EQ(g.Player(2).Money, 1500 + g.Square(8).Rent[1] + 15 * 7);
  const int paid = g.Square(8).Rent[1] + g.Square(26).Rent[2] + 3 * g.Square(5).Rent[2] + 15 * 7;
  EXPECT_EQ(g.Player(1).Money, 1500 + 300 - paid);  // 36 -> 5 passes Start
}

TEST(Cards, BackwardsWalkAppliesTheSquareLandedOn) {
  Game g = BoardGame();
  Own(g, 19, 2, 1);
  // Three back from 22 is 19, where the owner gets the usual rent for one house.
  Confirm(g, false, 9, 22);
  EXPECT_EQ(g.Player(2).Money, 1500 + g.Square(19).Rent[1]);
  Confirm(g, false, 9, 36);
  EXPECT_EQ(g.Current().Position, 33);
  EXPECT_EQ(g.CardDue, kCardDueNews);  // the news square asks for its card
}

TEST(Cards, BackwardsWalkNearStartWrapsRound) {
  Game g = BoardGame();
  Confirm(g, false, 9, 1);  // only a peer's card could ask this
  // 1 - 3 = -2, which on 40 squares is 38.
  EXPECT_EQ(g.Current().Position, 38);
  EXPECT_EQ(g.TokenMoving, 0);
}

TEST(Cards, NewsHospitalCardPassesStartWithoutBonus) {
  Game g = BoardGame();
  Confirm(g, true, 10, 33);
  EXPECT_EQ(g.Current().Position, kHospitalSquare);
  // The way from 33 leads past Start, yet the 300 of an ordinary walk is not paid.
  EXPECT_EQ(g.Current().Money, 1500);
  EXPECT_EQ(g.Current().InHospital, 1);
  EXPECT_EQ(g.Current().HospitalTurns, 3);
}

TEST(Cards, ReceiptOfTheEleventhCardClearsTheDeck) {
  Game g = BoardGame();
  for (int c = 1; c <= 10; ++c) ShowCard(g, g.AlienDeck, c);
  for (auto u : g.AlienDeck.Used) EXPECT_EQ(u, 1);
  // Card 4 is already marked, but the full deck is cleared first, so it ends as the only marked
  // card.
  ShowCard(g, g.AlienDeck, 4);
  TCardDeck expected;
  expected.Current = 4;
  expected.setUsed(4, true);
  EXPECT_EQ(g.AlienDeck, expected);
}

}  // namespace
}  // namespace kelvaro

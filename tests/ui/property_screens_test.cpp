// The close-up, trade and build screens drawn from set-up states.
#include <gtest/gtest.h>

#include "core/property.h"
#include "core/trade.h"
#include "screen_fixture.h"
#include "ui/build_screen.h"
#include "ui/closeup.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

using test::PixelOf;

class ScreensTest : public ::testing::Test, public test::ScreenFixture {};

TEST_F(ScreensTest, APlanetCardIsWrittenFromItsPrices) {
  ui.HouseLabels = {"1 Outpost", "2 Outposts", "3 Outposts", "4 Outposts", "Colony"};
  SquareCloseUp(ui, 6);
  EXPECT_EQ(At(583, 528), PixelOf(test::kLand, 6));
  for (const char* t :
       {"Price: 160", "Build:", "Rent:", "16", "1 Outpost", "Colony", "50", "250", "66"}) {
    EXPECT_TRUE(text.Wrote(t)) << t;
  }
}

TEST_F(ScreensTest, AStarportCardNamesItsFourRentsOverItsFadedPicture) {
  ui.StationWord = "Starport";
  game.Square(15).IsSpecial = 0;
  SquareCloseUp(ui, 15);
  EXPECT_TRUE(text.Wrote("with 1 Starport"));
  EXPECT_TRUE(text.Wrote("with 4 Starports"));
  EXPECT_FALSE(text.Wrote("with 1 Starports"));
  // Faded: neither the bare surface nor the picture itself.
  EXPECT_NE(At(790, 586), PixelOf(test::kLand, 15));
  EXPECT_NE(At(790, 586), Pixel{0});
}

TEST_F(ScreensTest, SpecialSquaresShowTheirPreDrawnCards) {
  struct Case {
    int square, small, card;
  } cases[] = {{0, 19, 4},   {10, 13, 1}, {12, 11, 2}, {20, 12, 12},
               {28, 10, 11}, {30, 14, 3}, {4, 16, 7},  {38, 16, 8}};
  for (const Case& c : cases) {
    surface.Fill(0);
    SpecialCard(ui, c.square);
    EXPECT_EQ(At(583, 528), PixelOf(test::kBack, c.small)) << c.square;
    EXPECT_EQ(At(700, 550), PixelOf(test::kMisc, c.card)) << c.square;
  }
  surface.Fill(0);
  SpecialCard(ui, 7);  // alien: a card but no small picture
  EXPECT_EQ(At(583, 528), Pixel{0});
  EXPECT_EQ(At(700, 550), PixelOf(test::kMisc, 14));
  SpecialCard(ui, 9);  // a planet marked special: the pre-drawn pieces
  EXPECT_EQ(At(583, 528), PixelOf(test::kBack, 31));
  EXPECT_EQ(At(650, 510), PixelOf(test::kPrice, 3));
  EXPECT_EQ(At(730, 510), PixelOf(test::kRent2, 4));
  EXPECT_EQ(At(730, 560), PixelOf(test::kRent, 4));
}

class TradeScreenTest : public ScreensTest {
 protected:
  void SetUp() override {
    shell_.ui = &ui;
    game.shell = &shell_;
    OpenTrade(game);
  }
  void TearDown() override { game.shell = &NullShell(); }
  // The pictures follow the offer as the rules report it.
  struct Pictures : Shell {
    Ui* ui = nullptr;
    void TradeLandAdded(int side, int square) override { AddTradePicture(*ui, side, square); }
    void TradeLandsCleared(int side) override { ClearTradePictures(*ui, side); }
  } shell_;
};

TEST_F(TradeScreenTest, TheSixthOfferedLandGlidesToTheSecondRow) {
  const int squares[] = {1, 3, 6, 8, 9, 11};
  for (int s : squares) {
    Own(s, 1);
    AddLandToOffer(game, s, 1);
  }
  ASSERT_EQ(ui.lists.IL_Trade_1.Count(), 6);
  int ticks = 0;
  while (TradeGlideTick(ui) && ticks < 1000) ++ticks;
  EXPECT_LT(ticks, 1000);
  const ImageItem& sixth = ui.lists.IL_Trade_1[5];
  EXPECT_EQ(sixth.Left, 20);
  EXPECT_EQ(sixth.Top, 540);
  EXPECT_EQ(ui.lists.IL_Trade_1[0].Left, 20);
  EXPECT_EQ(ui.lists.IL_Trade_1[0].Top, 500);
  DrawTradeScreen(ui);
  EXPECT_EQ(At(40, 560), PixelOf(test::kBack, 32));   // square 11: group 3
  EXPECT_EQ(At(140, 520), PixelOf(test::kBack, 31));  // square 8: group 2, fourth place
}

TEST_F(TradeScreenTest, PartnerPicturesGlideToTheirPlacesFromTheRight) {
  for (int k = 0; k < 10; ++k) {
    const TradeSlot slot = TradeSlotOf(kPartnerSide, k);
    EXPECT_EQ(slot.x, 740 - 40 * (k % 5));
    EXPECT_EQ(slot.y, k < 5 ? 500 : 540);
  }
  NextPartner(game);  // player 2
  Own(39, 2);
  AddLandToOffer(game, 39, 2);
  while (TradeGlideTick(ui)) {
  }
  EXPECT_EQ(ui.lists.IL_Trade_2[0].Left, 740);
  EXPECT_EQ(ui.lists.IL_Trade_2[0].Top, 500);
}

TEST_F(TradeScreenTest, TheBankShowsMortgageButtonsAndAPlayerShowsMoneyButtons) {
  DrawTradeScreen(ui);
  EXPECT_EQ(At(540, 515), PixelOf(test::kTradeButtons, 2));
  EXPECT_EQ(At(480, 515), PixelOf(test::kTradeButtons, 4));  // mode marker, mode 1
  EXPECT_NE(At(240, 500), PixelOf(test::kMoney, 0));
  EXPECT_EQ(At(385, 535), PixelOf(test::kCards, 0));  // the bank's card

  NextPartner(game);
  DrawTradeScreen(ui);
  EXPECT_NE(At(540, 515), PixelOf(test::kTradeButtons, 2));
  EXPECT_EQ(At(240, 500), PixelOf(test::kMoney, 0));
  EXPECT_EQ(At(490, 500), PixelOf(test::kMoney, 0));  // the partner's 1000 shows "_1" too
  EXPECT_EQ(At(385, 535), PixelOf(test::kCards, 2));
  Mouse(490, 500);
  DrawTradeScreen(ui);
  EXPECT_EQ(At(490, 500), PixelOf(test::kMoney, 1));
  EXPECT_EQ(TradeButtonAt(ui, 490, 500), TradeButton::Partner1000);
  EXPECT_EQ(TradeButtonAt(ui, 280, 545), TradeButton::Own10);
  EXPECT_EQ(TradeButtonAt(ui, 355, 460), TradeButton::OK);
  EXPECT_EQ(TradeButtonAt(ui, 445, 580), TradeButton::Right);
}

// The bank's mode buttons sit over the partner's money buttons; only the
// controls the partner at hand shows answer a click.
TEST_F(TradeScreenTest, TheHiddenModeButtonsDoNotCoverThePartnersMoney) {
  EXPECT_EQ(TradeButtonAt(ui, 500, 525), TradeButton::Mortgage);
  EXPECT_EQ(TradeButtonAt(ui, 500, 545), TradeButton::PayOff);
  NextPartner(game);
  EXPECT_EQ(TradeButtonAt(ui, 500, 525), TradeButton::Partner200);
  EXPECT_EQ(TradeButtonAt(ui, 540, 525), TradeButton::Partner100);
  EXPECT_EQ(TradeButtonAt(ui, 500, 545), TradeButton::Partner50);
  EXPECT_EQ(TradeButtonAt(ui, 540, 545), TradeButton::Partner10);
}

TEST_F(TradeScreenTest, OnlyOfferableSquaresGlow) {
  Own(1, 1);
  Own(3, 1);
  Own(6, 1, 1);  // a house: nothing of group 2 can go
  Own(8, 1);
  Own(11, 3);  // a third player's square
  view.FadePlayers = 1;
  ui.GlowAlpha = 120;
  DrawTradeScreen(ui);
  const auto plain = [&](int s) {
    // Right of where an offered land's picture starts its glide.
    return At(ui.lists.IL_Land[s].Left + 50, ui.lists.IL_Land[s].Top + 5) ==
           PixelOf(test::kLand, s);
  };
  EXPECT_FALSE(plain(1));
  EXPECT_FALSE(plain(3));
  EXPECT_TRUE(plain(6));
  EXPECT_TRUE(plain(8));
  EXPECT_TRUE(plain(11));
  AddLandToOffer(game, 1, 1);
  DrawTradeScreen(ui);
  EXPECT_TRUE(plain(1));
}

// A network trade seen on each computer: the proposer's, the partner's
// (her own side on the left) and a third player's.
TEST_F(TradeScreenTest, ThePartnerSeesTheOfferFromHerOwnSide) {
  game.NetworkGame = 1;
  game.PlayerCount = 3;
  game.Player(1).Name.assign("Bob");
  game.Player(2).Name.assign("Alice");
  game.Player(3).Name.assign("Chloe");
  NextPartner(game);  // Alice
  Own(6, 1);
  Own(39, 2);
  AddLandToOffer(game, 6, 1);   // Bob gives square 6
  AddLandToOffer(game, 39, 2);  // and gets square 39
  AddOfferMoney(game, kOwnSide, 100);
  ProposeTrade(game);
  struct Case {
    int slot;
    bool mirrored;
    const char* title;
    int bobMoneyX;
  } cases[] = {{1, false, "Waiting for Alice to answer", 250},
               {2, true, "Bob offers you a trade", 510},
               {3, false, "Bob offers Alice a trade", 250}};
  for (const Case& c : cases) {
    view.LocalSlot = c.slot;
    ui.lists.IL_Trade_1.Items.clear();
    ui.lists.IL_Trade_2.Items.clear();
    AddTradePicture(ui, kOwnSide, 6);
    AddTradePicture(ui, kPartnerSide, 39);
    while (TradeGlideTick(ui)) {
    }
    text.log.clear();
    surface.Fill(0);
    DrawTradeScreen(ui);
    EXPECT_EQ(PartnerView(ui), c.mirrored) << c.slot;
    EXPECT_TRUE(text.Wrote(c.title)) << c.slot;
    // What she gives (Alice's square 39) stands on her left; Bob's 100 on
    // her right.
    const int shownLeft = c.mirrored ? 39 : 6;
    EXPECT_EQ(ui.lists.IL_Trade_1[0].Left, c.mirrored ? 740 : 20) << c.slot;
    EXPECT_EQ(At(30, 510), PixelOf(test::kBack, shownLeft == 6 ? 31 : 37)) << c.slot;
    // "100" is three characters wide, the partner's "0" one.
    const int otherX = c.bobMoneyX == 250 ? 510 : 250;
    EXPECT_EQ(At(c.bobMoneyX + 14, 577), PixelFromColor(clRed)) << c.slot;
    EXPECT_NE(At(otherX + 14, 577), PixelFromColor(clRed)) << c.slot;
  }
  // A third player reads who gives what over the panel's "YOU GIVE".
  EXPECT_TRUE(text.Wrote("Bob gives"));
  EXPECT_TRUE(text.Wrote("Alice gives"));
  // Only the partner answering may press OK and Cancel; the money buttons
  // are the proposer's.
  view.LocalSlot = 2;
  EXPECT_TRUE(TradeScreenClickable(ui, 355, 460));
  EXPECT_FALSE(TradeScreenClickable(ui, 240, 500));
  view.LocalSlot = 3;
  EXPECT_FALSE(TradeScreenClickable(ui, 355, 460));
  EXPECT_TRUE(TradeScreenClickable(ui, 780, 470));
}

// The money buttons and arrows are the proposer's: on the other players'
// computers they are dimmed and never light, offer pending or not.
TEST_F(TradeScreenTest, OnlyTheProposerSeesTheOfferButtonsLive) {
  game.NetworkGame = 1;
  game.PlayerCount = 3;
  NextPartner(game);
  Mouse(240, 500);  // over the own 1000
  for (const int slot : {1, 2, 3}) {
    view.LocalSlot = slot;
    surface.Fill(0);
    DrawTradeScreen(ui);
    if (slot == 1) {
      EXPECT_EQ(At(240, 500), PixelOf(test::kMoney, 1));  // lit under the pointer
    } else {
      EXPECT_NE(At(240, 500), PixelOf(test::kMoney, 1)) << slot;
      EXPECT_NE(At(240, 500), PixelOf(test::kMoney, 0)) << slot;
      EXPECT_NE(At(240, 500), Pixel{0}) << slot;  // drawn, dimmed
    }
  }
}

class BuildScreenTest : public ScreensTest {
 protected:
  void SetUp() override {
    for (int s : {6, 8, 9}) Own(s, 1);
    game.Square(8).Houses = 3;
    game.Square(8).HouseCost = 80;
    game.SelectedSquare = 8;
    view.ScreenState = ssBuild;
  }
};

TEST_F(BuildScreenTest, HoveringALevelShowsWhatItCostsOrRefunds) {
  struct Case {
    int money, button;
    const char* amount;  // nullptr: no text
  } cases[] = {
      {1000, 1, "+80"}, {1000, 3, "+0"}, {1000, 5, "-160"}, {100, 5, nullptr}, {-50, 0, "+120"}};
  for (const Case& c : cases) {
    game.Current().Money = c.money;
    text.log.clear();
    Mouse(142 + 70 * c.button + 30, 557);
    DrawBuildScreen(ui);
    const std::string hint = c.amount ? std::string("money : ") + c.amount : "";
    EXPECT_EQ(text.Wrote(hint), c.amount != nullptr) << c.button;
    // The hint stands on the panel's header, clear of the player's card;
    // the card shows the player's cash.
    EXPECT_EQ(At(431, 493) == PixelFromColor(clYellow), c.amount != nullptr) << c.button;
    EXPECT_NE(At(26, 563), PixelFromColor(clYellow));
    EXPECT_TRUE(text.Wrote(std::to_string(c.money)));
  }
}

TEST_F(BuildScreenTest, LevelsThePlayerCannotPayForAreDimmed) {
  game.Current().Money = 100;  // one more house (80) yes, two (160) no
  Mouse(0, 0);
  DrawBuildScreen(ui);
  EXPECT_EQ(At(142 + 70 * 4 + 30, 557), PixelOf(test::kHouse, 4));
  EXPECT_NE(At(142 + 70 * 5 + 30, 557), PixelOf(test::kHouse, 5));
  EXPECT_EQ(At(142 + 30, 557), PixelOf(test::kHouse, 0));
  EXPECT_EQ(BuildButtonAt(ui, 142 + 70 * 2 + 1, 528), BuildButton::House2);
  EXPECT_EQ(BuildButtonAt(ui, 142 + 70 * 2, 528), BuildButton::None);
  EXPECT_EQ(BuildButtonAt(ui, 20, 495), BuildButton::Close);
}

}  // namespace
}  // namespace kelvaro

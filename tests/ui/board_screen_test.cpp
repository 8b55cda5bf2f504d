/*
 * Draws the board screen over flat test pictures and reads single pixels back, so that a colour
 * tells which picture of which list lies on top at a point. The tests set fields of the game or
 * the view, draw a frame and compare chosen points, while written texts are looked up in a log.
 * The pointer tests also ask the hit functions directly, which ties what lights up to what can be
 * clicked. State carries over between the draws of one test, so later checks in a test depend on
 * the earlier changes.
 */
#include "ui/board_screen.h"

#include <gtest/gtest.h>

#include "core/computer.h"
#include "screen_fixture.h"
#include "ui/tint.h"

namespace kelvaro {
namespace {

using test::PixelOf;

// Joins the test framework's fixture with the shared screen fixture, which supplies the game, the
// view, the Ui and the pixel and text helpers used below.
class BoardScreenTest : public ::testing::Test, public test::ScreenFixture {
 protected:
  void Draw() { DrawBoardScreen(ui); }
};

TEST_F(BoardScreenTest, NegativeMoneyShowsTheBankruptPictureAndHidesNextAndDice) {
  game.Actions[actNext] = {true, true};
  game.Actions[actDice] = {true, true};
  game.NewsDeck.Current = 3;
  Draw();
  EXPECT_EQ(At(20, 580), PixelOf(test::kButtons, 24));   // Next
  EXPECT_EQ(At(170, 530), PixelOf(test::kButtons, 14));  // Dice
  EXPECT_EQ(At(700, 550), PixelOf(test::kNews, 3));

  // The action flags and the news card stay set, so the negative money alone has to hide them. The
  // same three points are read before and after, which shows that there was something to hide.
  game.Current().Money = -10;
  Draw();
  EXPECT_EQ(At(20, 580), PixelOf(test::kMisc, 6));  // only the tool bar
  EXPECT_EQ(At(170, 530), PixelOf(test::kMisc, 6));
  EXPECT_EQ(At(700, 550), PixelOf(test::kMisc, 15));  // over the card area
  EXPECT_TRUE(text.Wrote("-10"));
}

TEST_F(BoardScreenTest, AnAlienCardLiesOverANewsCard) {
  game.NewsDeck.Current = 2;
  game.AlienDeck.Current = 7;
  Draw();
  EXPECT_EQ(At(780, 505), PixelOf(test::kAlien, 7));
}

TEST_F(BoardScreenTest, TwoPlayersLeaveSlotsThreeAndFourEmpty) {
  game.PlayerCount = 2;
  Draw();
  EXPECT_EQ(At(PlayerSlotX(1) + 70, 580), PixelOf(test::kCards, 1));
  // The player not on turn: the card under a dark tint (no net over it).
  Surface tinted(1, 1);
  // The expected colour is made by tinting a single pixel with the same call, so the test needs no
  // figure for how the tint rounds.
  tinted.Set(0, 0, PixelOf(test::kCards, 2));
  TintRect(tinted, Bounds(0, 0, 1, 1), 0, 110);
  EXPECT_EQ(At(PlayerSlotX(2) + 70, 580), tinted.At(0, 0));
  for (int p : {3, 4}) {
    // Several heights are read, so that neither the card nor anything laid on it can remain in an
    // empty slot.
    for (int y : {530, 540, 570, 585}) {
      EXPECT_EQ(At(PlayerSlotX(p) + 10, y), PixelOf(test::kMisc, 6)) << p << "," << y;
    }
  }
  EXPECT_FALSE(text.Wrote("Player 3"));
  EXPECT_TRUE(text.Wrote("Player 2"));
}

TEST_F(BoardScreenTest, AButtonReactsFromThreeInsideToOneBeyondItsEdges) {
  // Buy at (84, 515), 70 x 25: hot for x 87..155 and y 518..541.
  game.Actions[actBuyLand] = {true, true};
  // Along x, 84 + 3 = 87 is the first hot column and 84 + 70 + 1 = 155 the last. Along y, 515 + 3
  // = 518 and 515 + 25 + 1 = 541. The cases stand in pairs on either side of each limit.
  struct Case {
    int x, y;
    bool hot;
  } cases[] = {{86, 530, false},  {87, 530, true},  {155, 530, true}, {156, 530, false},
               {120, 517, false}, {120, 518, true}, {120, 541, true}, {120, 542, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonHot(ui.lists.ILButtons, 6, 84, 515, c.x, c.y), c.hot) << c.x << "," << c.y;
    Mouse(c.x, c.y);
    Draw();
    // The sampled point stays the same while the pointer moves, so only the choice between picture
    // 6 and its lit form 7 changes.
    EXPECT_EQ(At(100, 525), PixelOf(test::kButtons, c.hot ? 7 : 6)) << c.x << "," << c.y;
    EXPECT_EQ(BarAreaAt(ui, c.x, c.y) == BarArea::Buy, c.hot);
  }
}

TEST_F(BoardScreenTest, FourTokensOnOneSquareSpreadInPlayerOrder) {
  // Square 0 stands at (600, 420); tokens are 20 x 20.
  Draw();
  const int x = 600, y = 420;
  EXPECT_EQ(At(x - 20 + 5, y + 5), PixelOf(test::kTokens, 1));
  EXPECT_EQ(At(x + 20 + 5, y + 5), PixelOf(test::kTokens, 2));
  // An unshifted token would cover y 420 to 439. The point at 445 lies below that, so it is hit
  // only if the third token really moved down by 10.
  EXPECT_EQ(At(x + 5, y + 10 + 15), PixelOf(test::kTokens, 3));
  EXPECT_EQ(At(x + 5, y - 20 + 5), PixelOf(test::kTokens, 4));

  // Players 2, 3 and 4 together: 2 left, 3 right, 4 below the middle.
  game.Player(1).Position = 5;
  Draw();
  // The places go by order among the players present and not by player number: with player 1 gone,
  // player 2 takes the left place.
  EXPECT_EQ(At(x - 20 + 5, y + 5), PixelOf(test::kTokens, 2));
  EXPECT_EQ(At(x + 20 + 5, y + 5), PixelOf(test::kTokens, 3));
  EXPECT_EQ(At(x + 5, y + 10 + 15), PixelOf(test::kTokens, 4));
  const int x5 = ui.lists.IL_Land[5].Left, y5 = ui.lists.IL_Land[5].Top;
  EXPECT_EQ(At(x5 + 5, y5 + 5), PixelOf(test::kTokens, 1));  // alone: no offset
}

TEST_F(BoardScreenTest, ThePulseRunsOnlyWithFadingOn) {
  Draw();
  EXPECT_EQ(ui.GlowAlpha, 128);
  view.FadePlayers = 1;
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    Draw();
    seen.push_back(ui.GlowAlpha);
  }
  // The glow climbs by 20 from 128 and reaches 248 on the sixth draw. The draw that turns it round
  // keeps the value, so 248 appears twice before the fall begins.
  EXPECT_EQ(seen, (std::vector<int>{148, 168, 188, 208, 228, 248, 248, 228, 208, 188}));
}

TEST_F(BoardScreenTest, AWinnerCoversTheCardAreaWithTheWinnersCard) {
  game.Winner = 3;
  // Negative money would put the bankrupt picture over the card area; the winner's picture has to
  // win over it.
  game.Current().Money = -5;
  Draw();
  EXPECT_EQ(At(645, 505), PixelOf(test::kMisc, 18));
  EXPECT_EQ(At(660, 530), PixelOf(test::kCards, 3));
}

TEST_F(BoardScreenTest, OnAComputerTurnTheNarrowOkLightsEightPixelsUpAndLeft) {
  game.CurrentPlayer = 2;
  game.AlienDeck.Current = 1;
  Draw();
  // The corner is at 590 - 8 = 582 and 535 - 8 = 527, so this point lies one pixel inside it.
  EXPECT_EQ(At(583, 528), PixelOf(test::kButtons, 17));
  EXPECT_EQ(At(619, 556), PixelOf(test::kButtons, 17));
  // A human's OK stands at (590, 535).
  game.CurrentPlayer = 1;
  Draw();
  EXPECT_EQ(At(591, 536), PixelOf(test::kButtons, 16));
  EXPECT_NE(At(583, 528), PixelOf(test::kButtons, 16));
}

TEST_F(BoardScreenTest, AComputerAboutToActLightsThatButton) {
  game.CurrentPlayer = 2;
  struct Case {
    int action, x, y, picture;
  } cases[] = {{caNext, 20, 580, 25},  {caUseCard, 20, 550, 9}, {caPay, 100, 550, 11},
               {caWait, 100, 580, 13}, {caBuy, 100, 525, 7},    {caTrade, 20, 525, 5}};
  for (const Case& c : cases) {
    // The pointer is not moved here: the planned action alone lights the button. Each round
    // replaces the action of the one before.
    view.Computer.Action = c.action;
    Draw();
    EXPECT_EQ(At(c.x, c.y), PixelOf(test::kButtons, c.picture)) << c.action;
  }
}

TEST_F(BoardScreenTest, TheCursorHidesOnlyOverWhatAWaitingPlayerMayNotClick) {
  view.ScreenState = ssBoard;
  // Five pixels in from the corner, well clear of the edge, where a square does not react.
  const int sx = ui.lists.IL_Land[12].Left + 5, sy = ui.lists.IL_Land[12].Top + 5;
  const auto cursor = [&](int x, int y) { return GameScreenCursor(ui, x, y, false); };
  EXPECT_EQ(cursor(sx, sy), CursorKind::Hand);
  // A computer plays and a human waits: the squares and the game's buttons
  // (Trade, the dice) hide it; Exit, Options and the rest show it.
  game.CurrentPlayer = 2;
  EXPECT_EQ(cursor(sx, sy), CursorKind::Hidden);
  EXPECT_EQ(cursor(20, 525), CursorKind::Hidden);
  EXPECT_EQ(cursor(170, 530), CursorKind::Hidden);
  EXPECT_EQ(cursor(20, 497), CursorKind::Hand);
  EXPECT_EQ(cursor(96, 497), CursorKind::Hand);
  EXPECT_EQ(cursor(300, 300), CursorKind::Hand);
  // Over a control laid on the screen it always shows.
  EXPECT_EQ(GameScreenCursor(ui, sx, sy, true), CursorKind::Hand);
  // In a network game the seat on turn decides.
  game.NetworkGame = 1;
  view.LocalSlot = 1;
  EXPECT_EQ(cursor(sx, sy), CursorKind::Hidden);
  view.LocalSlot = 2;
  EXPECT_EQ(cursor(sx, sy), CursorKind::Hand);
  // Back to a local game first, or the seat would go on deciding and hide the effect of the
  // bankruptcy set below.
  game.NetworkGame = 0;
  view.LocalSlot = 0;
  game.Player(1).Bankrupt = 1;
  // Player 2 is still on turn, but with player 1 bankrupt no human is waiting, so the cursor shows
  // again.
  EXPECT_EQ(cursor(sx, sy), CursorKind::Hand);
}

TEST_F(BoardScreenTest, SquareNamesStandOverTheSquaresAndTokens) {
  view.ShowPlanetNames = 1;
  Draw();
  EXPECT_TRUE(text.Wrote("Square 0"));
  // Player 2's token starts at 600 + 20 = 620, so this point is inside it. White here means that
  // the name was drawn after the token.
  EXPECT_EQ(At(625, 425), PixelFromColor(clWhite));  // over player 2's token at the start
}

TEST_F(BoardScreenTest, SquaresAndTheDiceAreHitStrictlyInside) {
  const int x = ui.lists.IL_Land[12].Left, y = ui.lists.IL_Land[12].Top;
  EXPECT_EQ(SquareUnderCursor(ui, x + 1, y + 1), 12);
  EXPECT_EQ(SquareUnderCursor(ui, x + 59, y + 59), 12);
  EXPECT_EQ(SquareUnderCursor(ui, 300, 300), -1);
  // The dice react from x 159 to 217; 158 and 218 are the edges themselves and already count as
  // outside.
  EXPECT_FALSE(MouseOverDice(ui, 158, 530));
  EXPECT_TRUE(MouseOverDice(ui, 159, 519));
  EXPECT_TRUE(MouseOverDice(ui, 217, 567));
  EXPECT_FALSE(MouseOverDice(ui, 218, 540));
  EXPECT_EQ(BarAreaAt(ui, 600, 545), BarArea::CardOK);
}

}  // namespace
}  // namespace kelvaro

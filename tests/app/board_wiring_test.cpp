// Clicks, timers and the cursor of the board, trade and build screens, fed
// to the main window's logic without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../ui/screen_fixture.h"
#include "app/app.h"
#include "core/computer.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

struct CursorHost : AppHost {
  void SetCursor(CursorKind kind) override {
    cursor = kind;
    ++cursorCalls;
  }
  void Close() override { closed = true; }
  CursorKind cursor = CursorKind::Arrow;
  int cursorCalls = 0;
  bool closed = false;
};

class BoardWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kelvaro_board_wiring_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    app_ = std::make_unique<App>(host_, folder_, 11);
    app_->surface.Text = &text_;
    test::SetUpScreens(app_->game, app_->ui);
  }
  void TearDown() override {
    app_.reset();
    std::filesystem::remove_all(folder_);
  }
  void Click(int x, int y) {
    app_->OnBoardMouseMove(x, y);
    app_->OnBoardClick(x, y);
  }
  Game& game() { return app_->game; }
  View& view() { return app_->view; }
  // A point inside a square's board picture.
  void ClickSquare(int s) {
    Click(app_->ui.lists.IL_Land[s].Left + 30, app_->ui.lists.IL_Land[s].Top + 30);
  }

  std::filesystem::path folder_;
  CursorHost host_;
  test::LoggingText text_;
  std::unique_ptr<App> app_;
};

TEST_F(BoardWiringTest, TheDiceRollOnlyWhileTheMoneyIsNotNegative) {
  game().Actions[actDice] = {true, true};
  game().Current().Money = -1;
  Click(170, 530);
  EXPECT_EQ(game().Die1, 0);
  game().Current().Money = 0;
  Click(158, 530);  // on the edge: outside
  EXPECT_EQ(game().Die1, 0);
  Click(170, 530);
  EXPECT_GT(game().Die1, 0);
  EXPECT_TRUE(Walking(view()));  // the board shows the walk the roll decided
  EXPECT_FALSE(game().Actions[actDice].Visible);
}

TEST_F(BoardWiringTest, BuyingAndEndingTheTurnFromTheBar) {
  game().Player(1).Position = 1;
  game().Actions[actBuyLand] = {true, true};
  Click(100, 525);
  EXPECT_EQ(game().Square(1).Owner, 1);
  game().Actions[actNext] = {true, true};
  Click(20, 580);
  EXPECT_EQ(game().CurrentPlayer, 2);
}

TEST_F(BoardWiringTest, TheCardOkClearsTheCard) {
  game().NewsDeck.Current = 4;
  game().Actions[actCardOK] = {true, true};
  Click(600, 545);
  EXPECT_EQ(game().NewsDeck.Current, 0);
}

TEST_F(BoardWiringTest, ACompleteGroupOpensTheBuildScreenAndAHouseButtonBuilds) {
  for (int s : {1, 3}) {
    game().Square(s).Owner = 1;
    game().Square(s).Sold = 1;
  }
  ClickSquare(5);  // not the player's
  EXPECT_EQ(view().ScreenState, ssBoard);
  ClickSquare(3);
  EXPECT_EQ(view().ScreenState, ssBuild);
  EXPECT_EQ(game().SelectedSquare, 3);
  ClickSquare(1);  // another square of the group changes the selection
  EXPECT_EQ(game().SelectedSquare, 1);
  Click(142 + 70 * 2 + 30, 557);
  EXPECT_EQ(game().Square(1).Houses, 2);
  EXPECT_EQ(game().Current().Money, 1500 - 2 * 50);
  EXPECT_EQ(view().ScreenState, ssBoard);
  ClickSquare(1);
  Click(20, 495);  // close
  EXPECT_EQ(view().ScreenState, ssBoard);
  EXPECT_EQ(game().Square(1).Houses, 2);
}

TEST_F(BoardWiringTest, ATradeWithTheBankMortgagesTheChosenLand) {
  game().Square(1).Owner = 1;
  game().Actions[actTrade] = {true, true};
  Click(20, 525);
  ASSERT_EQ(view().ScreenState, ssTrade);
  ClickSquare(1);
  EXPECT_EQ(game().OwnSide.Count, 1);
  EXPECT_EQ(app_->ui.lists.IL_Trade_1.Count(), 1);
  EXPECT_EQ(game().PartnerSide.Money, 110 / 2);
  // The glide timer carries the picture to its place.
  for (int t = 1; t <= 100; ++t) app_->AdvanceClock(10 * static_cast<std::uint64_t>(t));
  EXPECT_EQ(app_->ui.lists.IL_Trade_1[0].Left, 20);
  EXPECT_EQ(app_->ui.lists.IL_Trade_1[0].Top, 500);
  Click(360, 465);  // OK
  EXPECT_EQ(view().ScreenState, ssBoard);
  EXPECT_EQ(game().Square(1).Mortgaged, 1);
  EXPECT_EQ(game().Current().Money, 1500 + 55);
}

TEST_F(BoardWiringTest, ChangingPartnerEmptiesTheOfferedPictures) {
  game().Square(1).Owner = 1;
  game().Actions[actTrade] = {true, true};
  Click(20, 525);
  ClickSquare(1);
  ASSERT_EQ(app_->ui.lists.IL_Trade_1.Count(), 1);
  Click(445, 585);  // next partner
  EXPECT_EQ(game().PartnerSide.Player, 2);
  EXPECT_EQ(app_->ui.lists.IL_Trade_1.Count(), 0);
  Click(360, 485);  // cancel
  EXPECT_EQ(view().ScreenState, ssBoard);
}

// At a shared table the OK of the player on turn asks the partner, on the
// trade screen turned to her side; only her OK carries the offer out.
TEST_F(BoardWiringTest, AHotSeatOfferChangesNothingUntilThePartnersOk) {
  game().Player(1).Name.assign("Bob");
  game().Player(2).Name.assign("Cleo");
  game().Player(2).Human = 1;
  game().Square(3).Owner = 2;
  game().Actions[actTrade] = {true, true};
  Click(20, 525);
  Click(445, 585);  // next partner: Cleo
  ClickSquare(3);   // her land, for nothing
  ASSERT_EQ(game().PartnerSide.Count, 1);
  Click(360, 465);  // OK: she is asked
  EXPECT_EQ(game().ProposalPending, 1);
  EXPECT_EQ(game().Square(3).Owner, 2);
  EXPECT_EQ(app_->Seat(), 2);
  EXPECT_TRUE(PartnerView(app_->ui));
  DrawTradeScreen(app_->ui);
  EXPECT_TRUE(text_.Wrote("Bob offers you a trade"));
  // The offer waits as it is: the money buttons and arrows change nothing.
  Click(240, 500);
  Click(445, 585);
  EXPECT_EQ(game().OwnSide.Money, 0);
  EXPECT_EQ(game().PartnerSide.Player, 2);
  // She refuses: the offer stays for Bob to change or propose again.
  Click(360, 485);
  EXPECT_EQ(game().ProposalPending, 0);
  EXPECT_EQ(view().ScreenState, ssTrade);
  EXPECT_EQ(game().PartnerSide.Count, 1);
  EXPECT_EQ(app_->Seat(), 1);
  Click(360, 465);  // proposed again
  Click(360, 465);  // and her OK
  EXPECT_EQ(game().Square(3).Owner, 1);
  EXPECT_EQ(view().ScreenState, ssBoard);
}

// A computer on turn offers a trade to a person at the table: the screen turns
// to him and his OK answers, though the turn is the computer's.
TEST_F(BoardWiringTest, AComputersOfferIsAnsweredByThePersonItIsMadeTo) {
  game().Player(1).Name.assign("Bob");
  game().Player(2).Name.assign("Zed");
  game().Player(2).Human = 0;
  game().CurrentPlayer = 2;
  game().Square(3).Owner = 1;
  game().Actions[actTrade] = {true, true};
  for (const Command& c : {MakeCommand(CommandKey::TRD), MakeCommand(CommandKey::TRR),
                           MakeCommand(CommandKey::TRS, 1, 3), MakeCommand(CommandKey::TM1, 200),
                           MakeCommand(CommandKey::TRP)}) {
    ASSERT_EQ(app_->order.Request(2, c), Receipt::Performed) << EncodeCommand(c);
  }
  ASSERT_EQ(game().TurnScreen, ssTrade);
  EXPECT_TRUE(app_->MayPlay());
  EXPECT_EQ(app_->Seat(), 1);
  DrawTradeScreen(app_->ui);
  EXPECT_TRUE(text_.Wrote("Zed offers you a trade"));
  EXPECT_TRUE(TradeScreenClickable(app_->ui, 360, 465));
  Click(360, 465);
  EXPECT_EQ(game().Square(3).Owner, 2);
  EXPECT_EQ(game().Player(1).Money, 1500 + 200);
}

TEST_F(BoardWiringTest, TheDiceBlinkWhileThePointerIsOnThem) {
  app_->OnBoardMouseMove(300, 300);
  app_->AdvanceClock(100);
  EXPECT_EQ(view().DiceBlink, 0);
  app_->OnBoardMouseMove(170, 530);
  app_->AdvanceClock(200);
  EXPECT_EQ(view().DiceBlink, 1);
  app_->AdvanceClock(300);
  EXPECT_EQ(view().DiceBlink, 0);
}

TEST_F(BoardWiringTest, TheCursorHidesWhileAComputerPlaysAndIsSetOnlyOnChange) {
  app_->drawBoard(*app_);
  EXPECT_EQ(host_.cursor, CursorKind::Hand);
  const int calls = host_.cursorCalls;
  app_->drawBoard(*app_);
  EXPECT_EQ(host_.cursorCalls, calls);
  game().CurrentPlayer = 2;
  app_->drawBoard(*app_);
  EXPECT_EQ(host_.cursor, CursorKind::Hand);  // off the squares and the game's buttons
  app_->PointerMove(170, 530);                // the dice
  app_->drawBoard(*app_);
  EXPECT_EQ(host_.cursor, CursorKind::Hidden);
}

TEST_F(BoardWiringTest, ExitWritesTheSettingsAndCloses) {
  Click(20, 497);
  EXPECT_TRUE(host_.closed);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "kelvaro.ini"));
}

TEST_F(BoardWiringTest, ASettingsFileThatCannotBeWrittenShowsOnceThenExitLeaves) {
  std::filesystem::create_directories(folder_ / "kelvaro.ini" / "in the way");
  Click(20, 497);
  EXPECT_TRUE(app_->ErrorShown());
  EXPECT_FALSE(host_.closed);
  app_->KeyAcknowledge();
  ASSERT_FALSE(app_->ErrorShown());
  Click(20, 497);
  EXPECT_TRUE(host_.closed);
}

TEST_F(BoardWiringTest, AComputerTurnPlaysItselfOnTheWindowsTimers) {
  game().CurrentPlayer = 2;
  game().Actions[actDice] = {true, true};
  app_->order.ComputerLooks();
  std::uint64_t t = 0;
  while (game().CurrentPlayer == 2 && t < 60'000) {
    t += 30;
    app_->AdvanceClock(t);
  }
  EXPECT_EQ(game().CurrentPlayer, 3);
  EXPECT_GT(game().Die1, 0);
  // The board is drawn all along: at the pulse's pace while the computer
  // thinks, every step while its token walks.
  EXPECT_GT(app_->surface.FlipCount, 50);
}

// In a hot-seat game the computer plays its own turn: a click on the bar or
// on its squares meanwhile is ignored, and its queued buy is its own.
TEST_F(BoardWiringTest, ClicksWaitWhileAComputerIsOnTurn) {
  game().PlayerCount = 3;
  game().CurrentPlayer = 2;  // a computer
  game().Player(2).Position = 3;
  game().Actions[actDice] = {false, false};
  game().Actions[actNext] = {true, true};
  game().Actions[actBuyLand] = {true, true};
  for (int s : {6, 8, 9}) {
    game().Square(s).Owner = 2;
    game().Square(s).Sold = 1;
    game().Square(s).Houses = 2;
  }
  app_->order.ComputerLooks();  // the computer decides to buy
  ASSERT_EQ(app_->order.computer().plan().Action, caBuy);
  ASSERT_TRUE(view().Timers.Enabled(TimerComputer));
  Click(20, 580);   // end turn
  Click(100, 525);  // buy
  Click(20, 525);   // trade
  ClickSquare(6);   // its complete group: no build screen
  EXPECT_EQ(game().CurrentPlayer, 2);
  EXPECT_EQ(game().Square(3).Owner, 0);
  EXPECT_EQ(view().ScreenState, ssBoard);
  EXPECT_EQ(game().Square(6).Houses, 2);
  std::uint64_t t = 30;
  while (game().Square(3).Owner == 0 && t < 10'000) app_->AdvanceClock(t += 30);
  EXPECT_EQ(game().Square(3).Owner, 2);
  EXPECT_EQ(game().Player(1).Money, 1500);
}

// A game replaced (loaded, or a new one set up) drops whatever the computer
// had planned, timers included.
TEST_F(BoardWiringTest, AReplacedGameDropsTheComputersPlan) {
  game().PlayerCount = 3;
  game().CurrentPlayer = 2;  // a computer
  game().Player(2).Position = 3;
  game().Actions[actDice] = {false, false};
  game().Actions[actBuyLand] = {true, true};
  app_->order.ComputerLooks();
  ASSERT_EQ(app_->order.computer().plan().Action, caBuy);
  view().Timers.Start(BuildTimer);
  app_->GameReplaced();
  EXPECT_EQ(app_->order.computer().plan().Action, caNone);
  EXPECT_FALSE(view().Timers.Enabled(TimerComputer));
  EXPECT_FALSE(view().Timers.Enabled(BuildTimer));
  std::uint64_t t = 0;
  while (t < 10'000) app_->AdvanceClock(t += 30);
  EXPECT_EQ(game().Square(3).Owner, 0);
}

}  // namespace
}  // namespace kelvaro

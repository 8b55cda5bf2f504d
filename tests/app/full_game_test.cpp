// A whole hot-seat game on the generated skin, the human's turns played by
// clicks on the screens, the computer's by its timers, every frame drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "app/menu_wiring.h"
#include "app/skin_wiring.h"
#include "core/property.h"
#include "platform/bitmap.h"
#include "platform/text.h"
#include "ui/menu_set.h"

namespace kelvaro {
namespace {

// Overrides nothing, so each call to the host lands in AppHost's own default.
struct QuietHost : AppHost {};

// A click in the middle of a menu button, as the pointer would give it.
void ClickButton(App& app, const ImageSprite* button) {
  // A failed ASSERT returns from this helper only, not from its caller. StartGameByMenus notices a
  // click that was never sent by checking ScreenState after it.
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Visible);
  app.PointerClick(static_cast<int>(button->X) + button->Width() / 2,
                   static_cast<int>(button->Y) + button->Height() / 2);
}

// From the logo through the main menu, the new-game menu and the single
// player set-up onto the board: player 1 typed in by name, player 2 the
// computer.
void StartGameByMenus(App& app, MenuScreens& m) {
  Game& g = app.game;
  View& v = app.view;
  ASSERT_EQ(v.ScreenState, ssLogo);
  app.PointerClick(400, 300);
  ASSERT_EQ(v.ScreenState, ssMainMenu);
  app.FrameTimerTick();
  ClickButton(app, m.BNewGame);
  ASSERT_EQ(v.ScreenState, ssNewGame);
  app.FrameTimerTick();
  ClickButton(app, m.NGSingle);
  ASSERT_EQ(v.ScreenState, ssLocalSetup);
  app.FrameTimerTick();
  EditBox& name = *m.EPName[0];
  // The loop below ends only once this box is empty, so the click has to make it the one that
  // receives Backspace.
  app.PointerClick(name.Bounds.Left + 5, name.Bounds.Top + 5);
  while (!name.Text().empty()) app.KeyDown(ControlKey::Backspace);
  app.TextInput("Ada");
  ClickButton(app, m.SetupStart);
  ASSERT_EQ(v.ScreenState, ssBoard);
  EXPECT_EQ(g.Player(1).Name.text(), "Ada");
}

// The frame as a bitmap, for a person to look at.
void SaveFrame(const Surface& s, const std::string& name) {
  // Without KELVARO_FRAMES_DIR nothing is written, and an ordinary run leaves no pictures behind.
  const char* dir = std::getenv("KELVARO_FRAMES_DIR");
  if (!dir) return;
  Bitmap b;
  b.width = s.Width();
  b.height = s.Height();
  for (Pixel p : s.Pixels()) {
    // A pixel holds five bits of red, six of green and five of blue, from the top down. Each is
    // shifted up to eight bits with zeros below, so 0xFFFF becomes 248, 252, 248.
    const std::uint32_t r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, bl = (p & 31) << 3;
    b.pixels.push_back((r << 16) | (g << 8) | bl);
  }
  const std::vector<std::uint8_t> bytes = WriteBmp(b);
  std::ofstream(std::filesystem::path(dir) / (name + ".bmp"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Keeps references to the App and its Game, so it must not outlive them. It reads the game's state
// to decide but changes the game almost wholly through clicks at fixed screen positions.
class HumanPlayer {
 public:
  explicit HumanPlayer(App& app) : app_(app), g_(app.game) {}

  // One decision of the human on turn, as a click; false when there is
  // nothing to click.
  bool Act() {
    const auto& a = g_.Actions;
    const TPlayer& me = g_.Current();
    if (app_.view.ScreenState == ssTrade) return Click(360, 465);  // OK
    if (app_.view.ScreenState != ssBoard || g_.TokenMoving) return false;
    if (g_.NewsDeck.Current > 0 || g_.AlienDeck.Current > 0 || me.Bankrupt) {
      return Click(600, 545);
    }
    // With buys_ used up, the offer is passed over and the checks further down go on to end the
    // turn.
    if (a[actBuyLand].Enabled && a[actBuyLand].Visible && buys_ > 0) {
      --buys_;
      return Click(110, 525);
    }
    // Houses go first; MortgageOne is tried only when no house could be sold. One call may not
    // clear the debt, so later calls come back here until Money is no longer negative.
    if (me.Money < 0 && (SellHouses() || MortgageOne())) return true;
    if (me.Money > 600 && BuildOne()) return true;
    if (a[actUseCard].Visible) return Click(30, 550);
    if (a[actPay].Visible) return Click(110, 550);
    if (a[actWait].Visible) return Click(110, 580);
    // Neither the dice nor the end of the turn is clicked with negative money, which leaves the
    // debt to the selling step above.
    if (a[actDice].Enabled && a[actDice].Visible && me.Money >= 0) return Click(170, 530);
    if (a[actNext].Enabled && a[actNext].Visible && me.Money >= 0) return Click(30, 580);
    return false;
  }

  bool sawBuild = false, sawTrade = false;
  int buys_ = 4;  // a few squares, then the computer's rents decide the game

 private:
  // The pointer is moved first, as a real mouse would be. True means only that the click was sent;
  // callers look at ScreenState to learn what it did.
  bool Click(int x, int y) {
    app_.OnBoardMouseMove(x, y);
    app_.OnBoardClick(x, y);
    return true;
  }
  bool ClickSquare(int s) {
    const ImageItem& item = app_.ui.lists.IL_Land[s];
    return Click(item.Left + 30, item.Top + 30);
  }
  // With the bank: every unmortgaged square without houses.
  bool MortgageOne() {
    if (!g_.Actions[actTrade].Enabled) return false;
    Click(30, 525);
    if (app_.view.ScreenState != ssTrade) return false;
    Click(500, 520);  // mortgage, not pay off
    // Nothing here tests for houses or mortgages; a non-empty OwnSide afterwards shows that
    // something was picked.
    for (int s : kOwnableSquares) {
      if (g_.Square(s).Owner == g_.CurrentPlayer) ClickSquare(s);
    }
    if (!sawTrade && g_.OwnSide.Count > 0) {
      app_.FrameTimerTick();
      SaveFrame(app_.surface, "trade");
      sawTrade = true;
    }
    Click(360, 465);
    return g_.OwnSide.Count > 0;
  }
  // In debt: every house of a group goes back at half price.
  bool SellHouses() {
    for (int s : kOwnableSquares) {
      const TLand& land = g_.Square(s);
      if (land.Owner != g_.CurrentPlayer || land.Houses == 0) continue;
      ClickSquare(s);
      if (app_.view.ScreenState != ssBuild) continue;
      // The same row that BuildOne clicks, at 142 + 70 * n + 30 for n houses; here n is 0, so x is
      // 172.
      Click(142 + 30, 557);
      return true;
    }
    return false;
  }
  bool BuildOne() {
    // The GroupComplete flags are read just below, so they are brought up to date first. Groups
    // count from 1 and the flags from 0.
    UpdateGroupComplete(g_);
    for (int group = 1; group <= kStreetGroups; ++group) {
      if (!g_.GroupComplete[static_cast<std::size_t>(group - 1)]) continue;
      for (int s : GroupSquares(group)) {
        if (g_.Square(s).Houses >= kMaxHouses) continue;
        ClickSquare(s);
        if (app_.view.ScreenState != ssBuild) return false;
        // One house more than the square has: with 2 houses next is 3, and the click goes to x =
        // 142 + 210 + 30 = 382.
        const int next = g_.Square(s).Houses + 1;
        app_.OnBoardMouseMove(142 + 70 * next + 30, 557);
        app_.FrameTimerTick();
        if (!sawBuild) SaveFrame(app_.surface, "build");
        sawBuild = true;
        Click(142 + 70 * next + 30, 557);
        if (app_.view.ScreenState == ssBuild) Click(20, 495);  // could not pay: close
        return true;
      }
    }
    return false;
  }

  App& app_;
  Game& g_;
};

TEST(FullGame, AHumanAgainstTheComputerPlaysToAWinnerWithTheMouse) {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  ASSERT_NE(dir, nullptr);
  QuietHost host;
  App app(host, dir, 3);
  TtfText text(GameFontPath(dir));
  app.surface.Text = &text;
  WireSkin(app);
  MenuSet& menus = WireMenus(app);
  app.WindowOpened();
  ASSERT_FALSE(app.ErrorShown());
  // The wrapper is needed because a fatal failure inside the helper would otherwise return from
  // the helper alone and let the game loop start on the wrong screen.
  ASSERT_NO_FATAL_FAILURE(StartGameByMenus(app, menus.menus));
  Game& g = app.game;
  View& v = app.view;
  ASSERT_EQ(g.PlayerCount, 2);
  ASSERT_TRUE(g.Player(1).Human);
  ASSERT_FALSE(g.Player(2).Human);

  HumanPlayer human(app);
  std::uint64_t t = 0, lastAct = 0, turnStart = 0;
  int turns = 0, current = g.CurrentPlayer;
  while (g.Winner == 0 && turns < 3000) {
    // The turn limit cannot end a stuck turn, since turns grows only when CurrentPlayer changes. A
    // turn that lasts 600 seconds of game clock therefore fails here. In the message " 6/2" is
    // square 6 with two houses, and an m in place of the slash marks a mortgage.
    if (t - turnStart >= 600'000u) {
      std::string owned;
      for (int s : kOwnableSquares) {
        const TLand& land = g.Square(s);
        if (land.Owner != g.CurrentPlayer) continue;
        owned += ' ';
        owned += std::to_string(s);
        owned += land.Mortgaged ? 'm' : '/';
        owned += std::to_string(land.Houses);
      }
      FAIL() << "turn " << turns << " of player " << current << " stalls; money "
             << g.Current().Money << ", screen " << int(v.ScreenState) << ", bankrupt "
             << int(g.Current().Bankrupt) << ", trade " << g.Actions[actTrade].Enabled << ", owns"
             << owned;
    }
    // The clock is the test's own, in milliseconds, so the game runs as fast as the machine
    // allows.
    t += 30;
    app.AdvanceClock(t);
    ASSERT_FALSE(app.ErrorShown());
    if (g.CurrentPlayer != current) {
      current = g.CurrentPlayer;
      turnStart = t;
      if (++turns == 40) SaveFrame(app.surface, "board");
      if (std::getenv("KELVARO_TRACE") && turns % 100 == 0) {
        std::printf("turn %d: money %d %d\n", turns, g.Player(1).Money, g.Player(2).Money);
      }
    }
    // Clicks that were sent lie at least 300 ms, ten steps, apart. When Act finds nothing to do,
    // lastAct stays as it is and the next step tries again.
    if (g.Current().Human && t - lastAct >= 300 && human.Act()) lastAct = t;
  }
  app.FrameTimerTick();
  SaveFrame(app.surface, "winner");
  // Not fatal, so the summary below is printed even when the turn limit was reached without a
  // winner.
  EXPECT_GT(g.Winner, 0) << turns << " turns";
  std::printf("winner %d after %d turns, %llu s of play\n", g.Winner, turns,
              static_cast<unsigned long long>(t / 1000));
}

}  // namespace
}  // namespace kelvaro

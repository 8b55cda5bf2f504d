// The logo and the menus while nothing happens: the frame tick neither draws
// nor shows anything again; a pointer move, a click, a key or typing shows
// at once (on the next tick for the surface, straight away for the boxes),
// and the picture is the same as when every tick drew.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_folder_fixture.h"

namespace kelvaro::testing {
namespace {

// What reaches the window: every frame shown, and the last one's pixels.
struct Shown : Presenter {
  void Present(const Surface& s) override {
    ++count;
    last = s.Pixels();
  }
  int count = 0;
  std::vector<Pixel> last;
};

class StillScreensTest : public GameFolderTest {
 protected:
  App& Started() {
    App& app = Run();
    app.surface.Screen = &app.controls;
    app.controls.Screen = &shown;
    return app;
  }
  // One frame tick, 30 ms on.
  void Tick() { Play(30); }

  Shown shown;
};

TEST_F(StillScreensTest, AStillScreenIsDrawnOnceAndThenNeitherDrawnNorShownAgain) {
  struct StillCase {
    const char* name;
    std::function<void(App&)> reach;
    std::uint8_t state;
  };
  const std::vector<StillCase> cases = {
      {"logo", [](App&) {}, ssLogo},
      {"main menu", [](App& a) { a.PointerClick(400, 300); }, ssMainMenu},
      {"new game",
       [this](App& a) {
         a.PointerClick(400, 300);
         Tick();
         ClickSprite(menus_->menus.BNewGame);
       },
       ssNewGame},
      {"players' set-up with its name boxes",
       [this](App& a) {
         a.PointerClick(400, 300);
         Tick();
         ClickSprite(menus_->menus.BNewGame);
         Tick();
         ClickSprite(menus_->menus.NGSingle);
       },
       ssLocalSetup},
      {"options", [this](App&) { OptionsFromMainMenu(); }, ssOptions},
  };
  for (const StillCase& c : cases) {
    SCOPED_TRACE(c.name);
    App& app = Started();
    shown = Shown{};
    c.reach(app);
    // The first ticks: the screen's frame, and the start's timers that stop
    // themselves (the dice's blink, the trade glide) once.
    Play(300);
    ASSERT_EQ(app.view.ScreenState, c.state);
    const int flips = app.surface.FlipCount, frames = shown.count;
    const int composes = app.controls.ComposeCount;
    EXPECT_GT(frames, 0);
    Play(3000);  // a hundred frame ticks
    ASSERT_EQ(app.view.ScreenState, c.state);
    EXPECT_EQ(app.surface.FlipCount, flips);
    EXPECT_EQ(shown.count, frames);
    EXPECT_EQ(app.controls.ComposeCount, composes);
  }
}

TEST_F(StillScreensTest, TheLoopSleepsThroughAStillFrameAndAnEventBringsTheNextTick) {
  App& app = Started();
  app.PointerClick(400, 300);
  app.PointerMove(10, 10);
  Play(300);
  ASSERT_EQ(app.view.ScreenState, ssMainMenu);
  // Only the logo's timer, stopped by the click, would have woken it.
  EXPECT_FALSE(app.NextWake().has_value());
  // Woken late by an event: the frame timer fires once, then keeps its beat.
  clock_ += 1000;
  app.AdvanceClock(clock_);
  const int flips = app.surface.FlipCount;
  EXPECT_FALSE(app.NextWake().has_value());
  const ImageSprite* button = menus_->menus.BExit;
  app.PointerMove(static_cast<int>(button->X) + 5, static_cast<int>(button->Y) + 5);
  const std::optional<std::uint64_t> wake = app.NextWake();
  ASSERT_TRUE(wake.has_value());
  EXPECT_GT(*wake, clock_);
  EXPECT_LE(*wake, clock_ + 30);
  app.AdvanceClock(*wake);
  EXPECT_EQ(app.surface.FlipCount, flips + 1);
  EXPECT_EQ(button->ImageIndex, 5);
  EXPECT_FALSE(app.NextWake().has_value());
}

TEST_F(StillScreensTest, APointerMoveShowsTheHoverOnTheNextTickAndLeavingItTheSamePictureAgain) {
  App& app = Started();
  app.PointerClick(400, 300);
  app.PointerMove(10, 10);  // over no button
  Play(300);
  ASSERT_EQ(app.view.ScreenState, ssMainMenu);
  const std::vector<Pixel> still = shown.last;
  const ImageSprite* button = menus_->menus.BNewGame;
  const int frames = shown.count;
  app.PointerMove(static_cast<int>(button->X) + 5, static_cast<int>(button->Y) + 5);
  Tick();
  EXPECT_EQ(button->ImageIndex, 1);
  EXPECT_EQ(shown.count, frames + 1);
  EXPECT_NE(shown.last, still);
  Play(300);
  EXPECT_EQ(shown.count, frames + 1);
  app.PointerMove(10, 10);
  Tick();
  EXPECT_EQ(button->ImageIndex, 0);
  EXPECT_EQ(shown.last, still);
}

TEST_F(StillScreensTest, TypingInANameBoxShowsAtOnceWithoutAFrameTick) {
  App& app = Started();
  app.PointerClick(400, 300);
  Tick();
  ClickSprite(menus_->menus.BNewGame);
  Tick();
  ClickSprite(menus_->menus.NGSingle);
  Tick();
  ASSERT_EQ(app.view.ScreenState, ssLocalSetup);
  EditBox* name = menus_->menus.EPName[1];
  app.PointerClick(name->Bounds.Left + 3, name->Bounds.Top + 3);
  ASSERT_EQ(app.controls.Focus(), name);
  const std::vector<Pixel> before = shown.last;
  const int frames = shown.count, composes = app.controls.ComposeCount;
  app.KeyDown(ControlKey::End);
  app.TextInput("X");
  EXPECT_EQ(name->Text(), "Player 2X");
  EXPECT_EQ(app.controls.ComposeCount, composes + 2);
  EXPECT_EQ(shown.count, frames + 2);
  EXPECT_NE(shown.last, before);
  // The frame tick after it has the same boxes over a redrawn screen.
  const std::vector<Pixel> typed = shown.last;
  Tick();
  EXPECT_EQ(shown.last, typed);
  const int after = shown.count;
  Play(300);
  EXPECT_EQ(shown.count, after);
}

TEST_F(StillScreensTest, WhatCoveredAStillScreenGoesAndTheScreenComesBackAsItWas) {
  App& app = Started();
  app.PointerClick(400, 300);
  Tick();
  ASSERT_EQ(app.view.ScreenState, ssMainMenu);
  const std::vector<Pixel> still = shown.last;
  // The error box, acknowledged.
  app.ShowError("Cannot open file x");
  Play(300);
  ASSERT_NE(shown.last, still);
  app.KeyAcknowledge();
  Tick();
  EXPECT_EQ(shown.last, still);
  // The help screen, left with a key.
  app.ShowHelp();
  ASSERT_NE(shown.last, still);
  app.GameKeyDown(GameKey::Back);
  Tick();
  EXPECT_EQ(shown.last, still);
  // Another screen's frame on the surface, then back without any event.
  app.view.ScreenState = ssNewGame;
  ShowMainMenu(menus_->menus, false);
  ShowSprites(menus_->menus.NewGameSprites(), true);
  Tick();
  ASSERT_NE(shown.last, still);
  ShowSprites(menus_->menus.NewGameSprites(), false);
  ShowMainMenu(menus_->menus, true);
  app.view.ScreenState = ssMainMenu;
  Tick();
  EXPECT_EQ(shown.last, still);
}

}  // namespace
}  // namespace kelvaro::testing

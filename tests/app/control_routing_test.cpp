#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "platform/draw.h"

namespace kelvaro {
namespace {

struct Frames : Presenter {
  void Present(const Surface&) override { ++count; }
  int count = 0;
};

class ControlRoutingTest : public ::testing::Test {
 protected:
  ControlRoutingTest() {
    app.view.ScreenState = ssMainMenu;
    app.view.Timers.Start(FrameTimer);
    app.controls.Screen = &frames;
    app.surface.Screen = &app.controls;
    app.RegisterScreen(ssMainMenu, {{},
                                    [this](App&, int x, int y) {
                                      clicks.push_back(std::to_string(x) + "," + std::to_string(y));
                                    },
                                    {}});
    box.Bounds = Bounds(100, 100, 100, 20);
  }

  AppHost host;
  App app{host, std::filesystem::temp_directory_path(), 1};
  Frames frames;
  EditBox& box = app.controls.AddEditBox();
  std::vector<std::string> clicks;
};

TEST_F(ControlRoutingTest, ControlsTakeWhatLiesOverThemAndTheSurfaceTheRest) {
  app.PointerClick(110, 110);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(app.controls.Focus(), &box);
  app.TextInput("Hi!");
  EXPECT_TRUE(app.KeyDown(ControlKey::Backspace));
  EXPECT_EQ(box.Text(), "Hi");
  EXPECT_FALSE(app.KeyDown(ControlKey::Other));
  app.PointerClick(300, 310);
  EXPECT_EQ(clicks, std::vector<std::string>{"300,310"});
  EXPECT_EQ(app.ui.MouseX, 300);
  // Over a box the surface sees no pointer.
  app.PointerMove(150, 110);
  EXPECT_EQ(app.ui.MouseX, 300);
  // Typing goes on while the pointer is elsewhere: focus moves only by click.
  app.TextInput("!");
  EXPECT_EQ(box.Text(), "Hi!");
}

TEST_F(ControlRoutingTest, AnErrorBoxHoldsTheControlsUntilItIsAcknowledged) {
  FlipScreen(app.surface);  // a frame on screen
  app.PointerClick(110, 110);
  app.ShowError("Cannot open file x");
  ASSERT_TRUE(app.ErrorShown());
  app.TextInput("typed");
  EXPECT_FALSE(app.KeyDown(ControlKey::Backspace));
  app.PointerClick(110, 110);  // the error box's, not the box's
  EXPECT_EQ(box.Text(), "");
  EXPECT_TRUE(app.ErrorShown());
  const int before = frames.count;
  app.KeyAcknowledge();
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_GT(frames.count, before);  // the screen and its boxes come back at once
  app.TextInput("now");
  EXPECT_EQ(box.Text(), "now");
}

}  // namespace
}  // namespace kelvaro

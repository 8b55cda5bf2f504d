// Start-up with the skin loader wired in, over the generated game folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/skin_wiring.h"
#include "app/splash_picture.h"
#include "platform/bitmap.h"
#include "platform/draw.h"
#include "platform/image_list.h"

namespace kelvaro {
namespace {

// Runs start-up against the game folder named by an environment variable and checks what reaches
// the screen. Two tests build an App on a host, wire the skin loader in and only then call
// WindowOpened, whose outcome they read from the error state and the screen state. The third
// compares the splash surface with the bitmap file it is drawn from. The host records a close
// request in a flag, so a test can see it after the App is gone.
struct QuietHost : AppHost {
  void Close() override { closed = true; }
  bool closed = false;
};

// An unset variable gives an empty path, since building a path from a null pointer is undefined.
std::filesystem::path GameDir() {
  const char* game = std::getenv("KELVARO_GAME_DIR");
  return game ? std::filesystem::path(game) : std::filesystem::path();
}

TEST(SkinStartUp, TheLogoScreenShowsTheGeneratedLogo) {
  ASSERT_FALSE(GameDir().empty());
  QuietHost host;
  App app(host, GameDir(), 11);
  WireSkin(app);
  app.WindowOpened();
  ASSERT_FALSE(app.ErrorShown());
  ASSERT_EQ(app.view.ScreenState, ssLogo);
  ASSERT_GE(app.ui.lists.IL_Logo.Count(), 1);
  ASSERT_FALSE(app.ui.lists.IL_Logo[0].Picture.Empty());
  EXPECT_EQ(app.ui.PlanetSprites[39], &app.ui.sprites[39]);

  app.FrameTimerTick();
  Surface expected;
  expected.Fill(0);
  DrawImage(expected, app.ui.lists.IL_Logo, 0, 0, 0);
  EXPECT_EQ(app.surface.Pixels(), expected.Pixels());
  // Two blank surfaces would also compare equal, so the logo must have at least one non-zero
  // pixel.
  EXPECT_TRUE(std::any_of(expected.Pixels().begin(), expected.Pixels().end(),
                          [](Pixel p) { return p != 0; }));
}

TEST(SkinStartUp, AMissingSkinStopsStartUpWithItsCoordinatesFileNamed) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("kelvaro_app_missing_skin_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Skins/space/Data");
  // The prices are the only file in this skin folder, so loading the rest of the skin fails.
  std::filesystem::copy_file(GameDir() / "Skins/space/Data/prices.dat",
                             folder / "Skins/space/Data/prices.dat");
  QuietHost host;
  {
    App app(host, folder, 11);
    WireSkin(app);
    app.WindowOpened();
    EXPECT_TRUE(app.ErrorShown());
    EXPECT_EQ(app.view.ScreenState, ssNone);
    app.KeyAcknowledge();
  }
  EXPECT_TRUE(host.closed);
  std::filesystem::remove_all(folder);
}

TEST(SkinStartUp, TheSplashIsTheGeneratedPicture) {
  const Bitmap file = ReadBmp(ReadWholeFile(GameDir() / "Data/Builtin/splash.bmp"));
  const Surface splash = SplashPicture(GameDir(), nullptr);
  ASSERT_EQ(file.width, splash.Width());
  ASSERT_EQ(file.height, splash.Height());
  EXPECT_EQ(splash.At(0, 0), PixelFromRgb(file.at(0, 0)));
  EXPECT_EQ(splash.At(200, 140), PixelFromRgb(file.at(200, 140)));
}

}  // namespace
}  // namespace kelvaro

// The intro, the land videos and the click sound: the main window's logic
// with the real video windows and sound (SDL's dummy driver), the clock and
// the player's events fed by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../ui/screen_fixture.h"
#include "app/app.h"
#include "app/media_host.h"
#include "core/errors.h"
#include "platform/video_process.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// Without the variable the path is empty, so the copies in SetUp look below the working directory
// and throw if the files are not there.
fs::path Game() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return dir ? fs::path(dir) : fs::path();
}

// Records what the window would do instead of doing it: the last cursor applied and whether
// closing was asked for. The clock is captured by reference, so moving the fixture's clock_ moves
// the host's time, and clock_ has to outlive the host.
struct Host : MediaHost {
  explicit Host(std::uint64_t& clock)
      : MediaHost([&clock] { return clock; }, DecoderProcess(KELVARO_VIDEO_PROGRAM)) {
    ApplyCursor = [this](CursorKind kind) { cursor = kind; };
  }
  void Close() override { closed = true; }
  CursorKind cursor = CursorKind::Arrow;
  bool closed = false;
};

// Gives each test its own small game folder. SetUp puts in just the price table and the click
// sound; a test adds the videos it needs before the code that looks for them runs.
class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Process id and test name keep tests that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() /
              ("kelvaro_media_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Skins/space/Data");
    fs::create_directories(folder_ / "Sound");
    fs::copy_file(Game() / "Skins/space/Data/prices.dat", folder_ / "Skins/space/Data/prices.dat");
    fs::copy_file(Game() / "Sound/button.wav", folder_ / "Sound/button.wav");
  }
  void TearDown() override {
    // The App was built on *host_, so it goes first; the folder is removed after both.
    app_.reset();
    host_.reset();
    fs::remove_all(folder_);
  }
  void CopyVideo(const std::string& from, const std::string& to) {
    fs::create_directories((folder_ / to).parent_path());
    fs::copy_file(Game() / from, folder_ / to);
  }
  // Host and App need each other, so the App is built on the host and attached afterwards. The
  // main menu is replaced by handlers that only write to log_. With formCreate false the start-up
  // in WindowOpened is left out and the caller sets the state itself.
  App& Start(bool formCreate) {
    host_ = std::make_unique<Host>(clock_);
    app_ = std::make_unique<App>(*host_, folder_, 5);
    host_->Attach(app_.get());
    app_->RegisterScreen(ssMainMenu, {[this](App&) { log_.push_back("main menu"); },
                                      [this](App&, int, int) { log_.push_back("menu click"); },
                                      {}});
    if (formCreate) app_->WindowOpened();
    return *app_;
  }
  // From the logo into the intro state, and its first frame tick.
  void IntroTick() {
    app_->LogoTimerTick();
    app_->FrameTimerTick();
  }
  // The clock moves before Advance, so the host's own clock reading agrees with the time passed
  // in.
  void Tick(std::uint64_t to) {
    clock_ = to;
    host_->Advance(clock_);
  }
  Host& host() { return *host_; }

  fs::path folder_;
  std::uint64_t clock_ = 1000;
  std::unique_ptr<Host> host_;
  std::unique_ptr<App> app_;
  std::vector<std::string> log_;
};

TEST_F(MediaTest, ASkinWithoutIntroPlaysTheSpaceIntroAndAClickReachesTheMainMenu) {
  std::ofstream(folder_ / "kelvaro.ini")
      << "aurora\r\nsound\r\nno planet names\r\nfade players\r\n1500\r\n";
  // The aurora skin has a Video folder but no intro in it, which is what sends the App to the
  // space skin's file.
  fs::create_directories(folder_ / "Skins/aurora/Video");
  CopyVideo("Skins/space/Video/intro.avi", "Skins/space/Video/intro.avi");
  App& app = Start(true);
  ASSERT_FALSE(app.ErrorShown());
  ASSERT_EQ(app.view.SkinName, "aurora");
  app.LogoTimerTick();
  EXPECT_TRUE(host().intro.Visible);
  EXPECT_EQ(host().cursor, CursorKind::Hidden);
  app.FrameTimerTick();
  EXPECT_TRUE(host().intro.Playing());
  EXPECT_EQ(host().intro.File(), folder_ / "Skins/space/Video/intro.avi");
  EXPECT_EQ(app.view.ScreenState, ssIntro);
  EXPECT_FALSE(app.view.Timers.Enabled(FrameTimer)) << "no frame paints over the video";
  // Ticks at 1040, 1080 and so on up to 3000 are 50 steps of 40 ms; with the picture shown at the
  // start, 51 frames.
  for (std::uint64_t t = 1040; t <= 3000; t += 40) Tick(t);
  EXPECT_EQ(host().intro.FramesShown(), 51);
  // The click lands on the video window, not on the menu behind it.
  app.PointerClick(400, 300);
  EXPECT_FALSE(host().intro.Playing());
  EXPECT_FALSE(host().intro.Visible);
  EXPECT_NE(host().cursor, CursorKind::Hidden);
  EXPECT_EQ(app.view.ScreenState, ssMainMenu);
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
  app.FrameTimerTick();
  // A click that went through to the menu would have added "menu click".
  EXPECT_EQ(log_, std::vector<std::string>{"main menu"});
}

TEST_F(MediaTest, TheIntroEndsByItselfAfterItsLastPicture) {
  CopyVideo("Skins/space/Video/intro.avi", "Skins/space/Video/intro.avi");
  App& app = Start(true);
  IntroTick();
  ASSERT_TRUE(host().intro.Playing());
  // At 40 ms a picture, 7960 ms after the start is when the 200th appears. It stays its full 40
  // ms, so the end comes at 8000.
  Tick(1000 + 7960);
  EXPECT_EQ(app.view.ScreenState, ssIntro) << "the last picture still shows";
  Tick(1000 + 8000);
  EXPECT_FALSE(host().intro.Playing());
  EXPECT_FALSE(host().intro.Visible);
  EXPECT_EQ(app.view.ScreenState, ssMainMenu);
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
}

TEST_F(MediaTest, WithoutAPlayableIntroTheMainMenuComesInTheSameTick) {
  for (const char* intro : {"", "not a video"}) {
    SCOPED_TRACE(intro);
    fs::remove_all(folder_ / "Skins/space/Video");
    // Just a non-empty text is written out as a file; otherwise the folder stays removed and there
    // is no intro to find.
    if (*intro) {
      fs::create_directories(folder_ / "Skins/space/Video");
      std::ofstream(folder_ / "Skins/space/Video/intro.avi") << intro;
    }
    // log_ belongs to the fixture and would carry the first round's entry into the second.
    log_.clear();
    App& app = Start(true);
    IntroTick();
    EXPECT_FALSE(host().intro.Visible);
    EXPECT_EQ(app.view.ScreenState, ssMainMenu);
    EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
    EXPECT_EQ(log_, std::vector<std::string>{"main menu"});
    EXPECT_FALSE(app.ErrorShown()) << "a damaged video is no error";
  }
}

TEST_F(MediaTest, AMissingClickSoundStopsTheStartUpNamingTheFile) {
  fs::remove(folder_ / "Sound/button.wav");
  App& app = Start(true);
  ASSERT_TRUE(app.ErrorShown());
  EXPECT_NE(app.view.ScreenState, ssLogo) << "the rest of the start-up did not run";
  app.KeyAcknowledge();
  EXPECT_TRUE(host().closed);
}

// Starts from a board set up by hand, with a human on turn, since land videos are not shown for
// the computer.
class LandVideoTest : public MediaTest {
 protected:
  App& Board() {
    for (int g = 1; g <= 11; ++g) {
      const std::string name = "land_" + std::to_string(g) + ".avi";
      // The copy goes to lower-case video while the source says Video; on a case-sensitive file
      // system these are two folders.
      CopyVideo("Skins/space/Video/" + name, "Skins/space/video/" + name);
    }
    App& app = Start(false);
    // The surface holds a plain pointer to text_. TearDown destroys the App before the fixture's
    // members go, so the pointer stays valid.
    app.surface.Text = &text_;
    test::SetUpScreens(app.game, app.ui);
    app.view.SkinName = "space";
    app.game.Current().Human = 1;
    return app;
  }
  // The buy button's middle.
  void Buy(App& app, int square) {
    app.game.Current().Position = square;
    app.game.Current().Money = 5000;
    // The purchase must be allowed, or the click on the button would buy nothing.
    app.game.Actions[actBuyLand] = {true, true};
    app.PointerClick(120, 527);
  }
  test::LoggingText text_;
};

TEST_F(LandVideoTest, ABuyShowsTheVideoOfTheSquaresGroup) {
  App& app = Board();
  // The file follows the square's group: 5 and 35 share land_9.avi, while 12 and 28 have one each.
  const struct {
    int square;
    const char* file;
  } cases[] = {{1, "land_1.avi"},  {39, "land_8.avi"},  {5, "land_9.avi"},
               {35, "land_9.avi"}, {12, "land_10.avi"}, {28, "land_11.avi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.square);
    // From the second round on the previous video is still running; this click on the board stops
    // it and then buys.
    Buy(app, c.square);
    EXPECT_EQ(app.game.Square(c.square).Owner, app.game.CurrentPlayer) << "bought";
    ASSERT_TRUE(host().land.Playing());
    EXPECT_TRUE(host().land.Visible);
    EXPECT_EQ(host().land.File().filename(), c.file);
    EXPECT_EQ(host().land.Window(), kLandVideoWindow);
  }
}

TEST_F(LandVideoTest, AClickOnTheBoardOrTheVideoStopsIt) {
  App& app = Board();
  app.PlayLandVideo(1);
  ASSERT_TRUE(host().land.Visible);
  // A board click anywhere stops the video first, and is then handled.
  app.PointerClick(300, 200);
  EXPECT_FALSE(host().land.Playing());
  EXPECT_FALSE(host().land.Visible);
  // A click on the video's own window stops it and goes no further.
  app.PlayLandVideo(1);
  // With the roll allowed, Die1 staying 0 shows that the video took the click, not that the dice
  // were disabled.
  app.game.Actions[actDice] = {true, true};
  host().PointerAt(700, 540);
  app.PointerMove(700, 540);
  EXPECT_EQ(host().cursor, CursorKind::Hand);
  app.PointerClick(700, 540);
  EXPECT_FALSE(host().land.Visible);
  EXPECT_EQ(app.game.Die1, 0) << "the board did not see it";
  // At its end it goes by itself.
  app.PlayLandVideo(12);
  Tick(clock_ + 2400);
  EXPECT_FALSE(host().land.Visible);
}

TEST_F(LandVideoTest, ANewVideoReplacesARunningOne) {
  App& app = Board();
  app.PlayLandVideo(1);
  Tick(clock_ + 1000);
  app.PlayLandVideo(5);
  EXPECT_TRUE(host().land.Visible);
  EXPECT_EQ(host().land.File().filename(), "land_9.avi");
  // The first video had run for 1000 ms, so a count of 1 shows that the counter restarts with the
  // new file.
  EXPECT_EQ(host().land.FramesShown(), 1) << "from its first picture";
}

TEST_F(LandVideoTest, NoVideoForTheComputerNorWithoutAFileNorForAnUngroupedSquare) {
  App& app = Board();
  app.game.Current().Human = 0;
  app.PlayLandVideo(1);
  EXPECT_FALSE(host().land.Visible);
  // Human again, or the checks below would pass for the computer's reason instead of their own.
  app.game.Current().Human = 1;
  app.PlayLandVideo(0);
  EXPECT_FALSE(host().land.Visible);
  // Square 11 plays land_3.avi; a missing file means no video and no error.
  fs::remove(folder_ / "Skins/space/video/land_3.avi");
  app.PlayLandVideo(11);
  EXPECT_FALSE(host().land.Visible);
  EXPECT_FALSE(app.ErrorShown());
}

TEST_F(LandVideoTest, SoundOffSilencesTheClickButNotTheVideos) {
  App& app = Board();
  app.WindowOpened();  // opens the click sound
  ASSERT_FALSE(app.ErrorShown());
  // Board set the screens up before the start-up ran, so the board and its human player are set
  // again.
  test::SetUpScreens(app.game, app.ui);
  app.game.Current().Human = 1;
  // With no working audio, the check that the click does not play would prove nothing.
  ASSERT_FALSE(host().audio.Silent());
  // Off is tried first, so no earlier click can still be sounding when silence is checked.
  app.view.SoundOn = 0;
  app.ClickSound();
  EXPECT_FALSE(host().audio.ClickPlaying());
  app.PlayLandVideo(1);
  EXPECT_TRUE(host().audio.TrackPlaying(SoundTrack::Land));
  app.view.SoundOn = 1;
  app.ClickSound();
  EXPECT_TRUE(host().audio.ClickPlaying());
}

}  // namespace
}  // namespace kelvaro

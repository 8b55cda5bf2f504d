/*
 * Drives a whole App without a window: a fake host records what it is asked to do, and time passes
 * only as the tests call AdvanceClock or a tick routine. Each fixture test works in a folder of
 * its own holding one price file, and usually begins with Started(), which opens the app and
 * leaves it in the logo state. Screens registered through Logging write to a shared log, so a test
 * can compare which routines ran and in what order. Times given to AdvanceClock are absolute
 * milliseconds, not steps. The error box's text rules are tested apart, with no app at all.
 */
#include "app/app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/draw.h"

namespace kelvaro {
namespace {

// Stands in for the window: it plays nothing, answers a video request with `playable`, and keeps
// the calls in order so that tests can check them.
struct FakeHost : AppHost {
  void Close() override { closed = true; }
  void ShowIntroPlayer(bool show) override { log.push_back(show ? "show player" : "hide player"); }
  bool PlayIntroVideo(const std::filesystem::path& file) override {
    log.push_back("play " + file.filename().string());
    return playable;
  }
  void StopIntroVideo() override { log.push_back("stop video"); }
  bool closed = false;
  bool playable = true;
  std::vector<std::string> log;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("kelvaro_app_") + std::to_string(::getpid()) + "_" +
               info->test_suite_name() + "_" + info->name());
    // A run that died before TearDown may have left a folder of the same name, and copy_file fails
    // when its target already exists.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Skins/space/Data");
    const char* game = std::getenv("KELVARO_GAME_DIR");
    // A fatal failure here skips the test's body, so without the variable no test goes on to run
    // against a half-made folder.
    ASSERT_NE(game, nullptr);
    std::filesystem::copy_file(std::filesystem::path(game) / "Skins/space/Data/prices.dat",
                               folder_ / "Skins/space/Data/prices.dat");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A started app in the logo state, its routines logging into `log`.
  App& Started() {
    app_ = std::make_unique<App>(host_, folder_, 7);
    app_->WindowOpened();
    return *app_;
  }
  // Needs app_ to exist, so call it after Started(). It replaces both the drawing and the click
  // routine of the state. `name` is captured by value because the parameter is gone by the time
  // the routines run.
  void Logging(std::uint8_t state, std::string name) {
    app_->RegisterScreen(state, {[this, name](App&) { log_.push_back(name); },
                                 [this, name](App&, int x, int y) {
                                   log_.push_back("click " + name + " " + std::to_string(x) + "," +
                                                  std::to_string(y));
                                 },
                                 {}});
  }

  std::filesystem::path folder_;
  FakeHost host_;
  // Declared after host_, so it is destroyed first and the host outlives the app that was given
  // it.
  std::unique_ptr<App> app_;
  std::vector<std::string> log_;
};

TEST_F(AppTest, StartUpEndsInTheLogoStateWithTheLogoTimerOn) {
  App& app = Started();
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_EQ(app.view.ScreenState, ssLogo);
  EXPECT_EQ(app.game.CurrentPlayer, 1);
  EXPECT_TRUE(app.view.Timers.Enabled(LogoTimer));
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
  EXPECT_EQ(app.view.SkinName, "space");
  // The logo list is empty until its file exists: the logo draws nothing.
  app.FrameTimerTick();
  // A count of exactly one also shows that start-up put nothing on the screen before this tick.
  EXPECT_EQ(app.surface.FlipCount, 1);
}

TEST_F(AppTest, TheLogoShowsBeforeTheSkinLoadsAndTheTicksKeepItsPicture) {
  // Built by hand rather than by Started(), because the start-up hooks must be in place before
  // WindowOpened runs them.
  app_ = std::make_unique<App>(host_, folder_, 7);
  App& app = *app_;
  int flipsAtLogo = -1, flipsAtSkin = -1;
  std::vector<Pixel> early;
  app.startup.LogoReady = [&](App& a) {
    a.ShowLogo();
    flipsAtLogo = a.surface.FlipCount;
    early = a.surface.Pixels();
  };
  app.startup.LoadSkin = [&](App& a) { flipsAtSkin = a.surface.FlipCount; };
  app.WindowOpened();
  ASSERT_EQ(app.view.ScreenState, ssLogo);
  EXPECT_EQ(flipsAtLogo, 1);
  EXPECT_EQ(flipsAtSkin, 1);  // the skin loaded behind the logo
  // Several frame ticks pass in this time; each must redraw the logo to the very same pixels.
  app.AdvanceClock(300);
  EXPECT_EQ(app.view.ScreenState, ssLogo);
  EXPECT_EQ(app.surface.Pixels(), early);
}

TEST_F(AppTest, StartUpFileErrorSkipsTheRestAndClosesWhenAcknowledged) {
  // Removed before the app opens, so that start-up itself meets the missing file.
  std::filesystem::remove(folder_ / "Skins/space/Data/prices.dat");
  App& app = Started();
  ASSERT_TRUE(app.ErrorShown());
  EXPECT_EQ(app.view.ScreenState, ssNone);
  EXPECT_FALSE(app.view.Timers.Enabled(LogoTimer));
  // No wake time means that no timer is due while the box is up: the loop waits for the player
  // alone.
  EXPECT_FALSE(app.NextWake().has_value());
  app.OnBoardClick(0, 0);  // not on OK
  EXPECT_FALSE(host_.closed);
  app.KeyAcknowledge();
  // Acknowledging a start-up error closes the program, unlike an error during play, after which
  // the app goes on.
  EXPECT_TRUE(host_.closed);
}

// One tick goes through the states in a fixed order and compares each with the state current at
// that moment. A change to a later state is therefore drawn in the same tick, while a change to an
// earlier one waits for the next.
TEST_F(AppTest, FrameTickRunsEachStateThatIsCurrentWhenItsTurnComes) {
  App& app = Started();
  Logging(ssMainMenu, "menu");
  Logging(ssTrade, "trade");
  app.RegisterScreen(ssLogo, {[this](App& a) {
                                log_.push_back("logo");
                                a.view.ScreenState = ssMainMenu;  // later in the order: runs too
                              },
                              {},
                              {}});
  app.drawBoard = [this](App& a) {
    log_.push_back("board");
    if (a.view.ScreenState == ssBoard) a.view.ScreenState = ssLogo;  // earlier: next tick
  };

  app.FrameTimerTick();
  EXPECT_EQ(log_, (std::vector<std::string>{"logo", "menu"}));

  log_.clear();
  app.view.ScreenState = ssBoard;
  app.FrameTimerTick();
  EXPECT_EQ(log_, (std::vector<std::string>{"board"}));
  EXPECT_EQ(app.view.ScreenState, ssLogo);

  // The walk on the board goes a square on whatever the state, before the
  // screen's routine draws.
  log_.clear();
  app.view.ScreenState = ssTrade;
  // Set along with the view's state, since FollowTurnScreen would otherwise put the turn's own
  // screen over it.
  app.game.TurnScreen = ssTrade;
  // The game has the token on its last square at once; only the picture has still to walk from 0
  // to 5.
  app.game.Current().Position = 5;
  app.TokenWalked(1, 0, 5, false);
  app.FrameTimerTick();
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), "trade");
  // One tick shows one square: WalkShown goes from 0 to 1, so the token is drawn on square 1
  // although its Position is already 5.
  EXPECT_EQ(ShownSquare(app.view, app.game, 1), 1);
  EXPECT_EQ(app.view.Timers.Interval(FrameTimer), 300u);
}

TEST_F(AppTest, LogoTimerLeadsThroughTheIntroToTheMainMenuInOneTick) {
  App& app = Started();
  Logging(ssMainMenu, "menu");
  // Ten milliseconds short of the logo timer's 6000, so the logo must still be there.
  app.AdvanceClock(5990);
  EXPECT_EQ(app.view.ScreenState, ssLogo);
  log_.clear();
  app.AdvanceClock(6000);  // the logo timer fires after the frame tick due then
  EXPECT_EQ(app.view.ScreenState, ssIntro);
  EXPECT_FALSE(app.view.Timers.Enabled(LogoTimer));
  EXPECT_EQ(host_.log, (std::vector<std::string>{"show player"}));
  log_.clear();
  // The next frame tick, 30 ms on. The intro's turn moves the state to the main menu, which comes
  // later in the order and so is drawn in the same tick, once.
  app.AdvanceClock(6030);  // no intro video anywhere: the menu is drawn at once
  EXPECT_EQ(app.view.ScreenState, ssMainMenu);
  EXPECT_EQ(log_, (std::vector<std::string>{"menu"}));
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
}

TEST_F(AppTest, IntroVideoStopsTheFrameUntilItEnds) {
  std::filesystem::create_directories(folder_ / "Skins/Space/video");
  // The content does not matter, since the fake host only notes the file's name.
  std::ofstream(folder_ / "Skins/Space/video/INTRO.avi") << "x";
  App& app = Started();
  app.LogoTimerTick();
  app.FrameTimerTick();
  EXPECT_EQ(app.view.ScreenState, ssIntro);
  EXPECT_FALSE(app.view.Timers.Enabled(FrameTimer));
  EXPECT_EQ(host_.log.back(), "play INTRO.avi");
  Logging(ssIntro, "intro");
  app.OnBoardClick(5, 5);  // the frame is stopped: the surface ignores it
  EXPECT_EQ(app.view.ScreenState, ssIntro);
  // The host reports the end of the video; until then nothing else starts the frame again.
  app.IntroVideoEnded();
  EXPECT_EQ(app.view.ScreenState, ssMainMenu);
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
}

TEST_F(AppTest, ClickOnTheLogoSkipsTheIntro) {
  App& app = Started();
  app.OnBoardClick(400, 300);
  EXPECT_EQ(app.view.ScreenState, ssMainMenu);
  // The timer must stop with the logo, or it could still fire at 6000 and pull the player out of
  // the menu.
  EXPECT_FALSE(app.view.Timers.Enabled(LogoTimer));
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
}

TEST_F(AppTest, ClicksGoToTheCurrentScreenAndAreIgnoredWhileTheFrameIsStopped) {
  App& app = Started();
  Logging(ssBoard, "board");
  Logging(ssTrade, "trade");
  app.view.ScreenState = ssBoard;
  app.OnBoardClick(3, 4);
  app.view.Timers.Stop(FrameTimer);
  // This click is dropped, not kept for later: it is missing from the log even after the frame
  // starts again.
  app.OnBoardClick(5, 6);
  app.view.Timers.Start(FrameTimer);
  app.view.ScreenState = ssTrade;
  app.game.TurnScreen = ssTrade;
  app.OnBoardClick(7, 8);
  EXPECT_EQ(log_, (std::vector<std::string>{"click board 3,4", "click trade 7,8"}));
}

TEST_F(AppTest, DeactivationPausesAllButTheLogoTimerAndActivationResumesExactlyThose) {
  App& app = Started();
  app.view.Timers.Start(TimerComputer);
  // Stopped by hand before the pause, so activation must leave it stopped.
  app.view.Timers.Stop(TimerDice);
  app.AppDeactivate();
  // Relies on LogoTimer having the highest number of the timers checked here.
  for (int id = 0; id < LogoTimer; ++id) {
    EXPECT_FALSE(app.view.Timers.Enabled(static_cast<TimerId>(id))) << id;
  }
  EXPECT_TRUE(app.view.Timers.Enabled(LogoTimer));
  // By now the paused timers are all off. Were the set to be resumed taken afresh, it would be
  // empty and activation would start nothing.
  app.AppDeactivate();  // twice in a row must not forget the first
  app.AppActivate();
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
  EXPECT_TRUE(app.view.Timers.Enabled(TimerComputer));
  EXPECT_TRUE(app.view.Timers.Enabled(TimerTradeAnim));
  EXPECT_FALSE(app.view.Timers.Enabled(TimerDice));
  EXPECT_FALSE(app.view.Timers.Enabled(BuildTimer));
  // The logo timer ran on in the background.
  app.AppDeactivate();
  app.AdvanceClock(6000);
  EXPECT_EQ(app.view.ScreenState, ssIntro);
}

TEST_F(AppTest, EveryTimerFiresItsHandler) {
  App& app = Started();
  std::vector<int> fired;
  for (int id = TimerDice; id < LogoTimer; ++id) {
    // `id` is captured by value so that each handler reports its own timer, not the loop's last
    // number.
    app.SetTimerHandler(static_cast<TimerId>(id), [&fired, id](App&) { fired.push_back(id); });
    app.view.Timers.Start(static_cast<TimerId>(id));
  }
  // Long enough for each of these timers to fire at least once, yet short of the logo timer's
  // 6000.
  app.AdvanceClock(5000);
  for (int id = TimerDice; id < LogoTimer; ++id) {
    EXPECT_NE(std::find(fired.begin(), fired.end(), id), fired.end()) << TimerName(TimerId(id));
  }
}

TEST_F(AppTest, FailedOperationShowsTheBoxHoldsTheTimersAndGoesOn) {
  App& app = Started();
  app.SetTimerHandler(TimerDice, [](App&) { throw GameError("Cannot open file x.bmp"); });
  int ticks = 0;
  app.RegisterScreen(ssLogo, {[&ticks](App& a) {
                                ++ticks;
                                FlipScreen(a.surface);
                              },
                              {},
                              {}});
  app.AdvanceClock(100);
  ASSERT_TRUE(app.ErrorShown());
  // The throwing handler is taken away, or the next dice tick after the box closes would open it
  // again.
  app.SetTimerHandler(TimerDice, {});
  const int before = ticks;
  EXPECT_FALSE(app.NextWake().has_value());
  app.AdvanceClock(1000);
  // A whole second passes without a frame: the box holds the frame timer along with the rest.
  EXPECT_EQ(ticks, before);
  app.OnBoardClick(0, 0);  // beside the button
  EXPECT_TRUE(app.ErrorShown());
  // The button is below the message, centred.
  for (int y = 300; y < 400 && app.ErrorShown(); ++y) app.OnBoardClick(400, y);
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_FALSE(host_.closed);
  // The loop above stops at the click that closes the box. One more would reach the logo and open
  // the main menu.
  EXPECT_EQ(app.view.ScreenState, ssLogo);  // the click closed the box, nothing else
  app.AdvanceClock(1030);
  EXPECT_GT(ticks, before);
}

// A full stop is added unless the text already ends a sentence; an empty text stays empty.
TEST(ErrorBoxText, EndsWithAFullStop) {
  EXPECT_EQ(ErrorBox::Displayed("Cannot open file a.bmp"), "Cannot open file a.bmp.");
  EXPECT_EQ(ErrorBox::Displayed("Done."), "Done.");
  EXPECT_EQ(ErrorBox::Displayed("Why?"), "Why?");
  EXPECT_EQ(ErrorBox::Displayed(""), "");
}

// Each bad byte becomes its own question mark, so the three bytes of a surrogate give three. A
// newline is kept, but a tab is replaced. The backslash in one expected text keeps older compilers
// from reading two question marks and an exclamation mark as a trigraph.
TEST(ErrorBoxText, BytesThatAreNoTextShowAsQuestionMarks) {
  struct Case {
    std::string in, shown;
  } cases[] = {
      {"bad\x01line\x7F", "bad?line?"},  // ends in "?": no full stop added
      {"ok\nnext", "ok\nnext."},
      {"Zo\xC3\xAB", "Zo\xC3\xAB."},      // whole UTF-8 stays
      {"cut \xC3", "cut ?"},              // a sequence cut short
      {"\xFF\xFE\xC0\x80 x", "???? x."},  // bytes and an overlong form
      {"\xED\xA0\x80!", "??\?!"},         // a surrogate
      {"tab\there", "tab?here."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorBox::Displayed(c.in), c.shown) << c.in;
}

// At seven pixels a byte, 140 pixels hold 20 bytes. The 200-letter word therefore needs at least
// ten rows and has to be cut inside.
TEST(ErrorBoxText, LongTextsWrapInsideTheBoxEvenWithoutSpaces) {
  Surface s;  // no font: seven pixels a byte
  const std::string word(200, 'x');
  const auto lines = ErrorBox::Wrap(s, "Cannot read " + word + " now", 140);
  ASSERT_GE(lines.size(), 10u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size() * 7, 140u) << line;
    joined += line;
  }
  // The space at a row's break is dropped, while the one inside "Cannot read" stays; no letter of
  // the long word is lost.
  EXPECT_EQ(joined, "Cannot read" + word + "now");
  EXPECT_EQ(lines.front(), "Cannot read");
}

TEST_F(AppTest, AQuestionRunsItsActionOnOkOnly) {
  App& app = Started();
  int done = 0;
  app.Ask("Delete the saved game \"x\"?", [&done] { ++done; });
  // A question uses the same box as an error, so ErrorShown is true for both.
  ASSERT_TRUE(app.ErrorShown());
  const Rect cancel = app.MessageBox().CancelButton();
  // Three pixels inside the corner is enough to hit the button.
  app.OnBoardClick(cancel.Left + 3, cancel.Top + 3);
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_EQ(done, 0);
  app.Ask("Again?", [&done] { ++done; });
  const Rect ok = app.MessageBox().OkButton();
  app.OnBoardClick(ok.Left + 3, ok.Top + 3);
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(host_.closed);
}

TEST_F(AppTest, ShortTimersWakeTheLoopNoMoreThanEveryTenMilliseconds) {
  App& app = Started();
  app.AdvanceClock(95);
  // The glide timer stops itself while nothing glides; a picture added to an
  // offer starts it again.
  EXPECT_FALSE(app.view.Timers.Enabled(TimerTradeAnim));
  app.view.Timers.Start(TimerTradeAnim);
  // The glide timer alone would be due sooner; the wake is held back to the smallest step.
  EXPECT_EQ(app.NextWake(), 95 + kMinTimerStep);
  app.AppDeactivate();
  // Wake times are absolute as well: the logo timer has run since 0 and is due at 6000.
  EXPECT_EQ(app.NextWake(), 6000u);  // only the logo timer runs
}

TEST_F(AppTest, MovingOverTheSurfaceRestartsTheFrameOnPanelScreens) {
  App& app = Started();
  app.view.ScreenState = ssOptions;
  app.view.Timers.Stop(FrameTimer);
  app.OnBoardMouseMove(10, 20);
  EXPECT_TRUE(app.view.Timers.Enabled(FrameTimer));
  EXPECT_EQ(app.ui.MouseX, 10);
  // The board is no panel screen: moving the pointer over it leaves a stopped frame stopped.
  app.view.ScreenState = ssBoard;
  app.view.Timers.Stop(FrameTimer);
  app.OnBoardMouseMove(11, 20);
  EXPECT_FALSE(app.view.Timers.Enabled(FrameTimer));
}

}  // namespace
}  // namespace kelvaro

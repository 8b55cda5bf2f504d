// The video windows with a clock of the test's own: pictures at their times,
// the started and stopped events, the two fits, damaged files.
#include "platform/video_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/video_file.h"
#include "platform/video_layer.h"
#include "platform/video_process.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

fs::path Game() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return dir ? fs::path(dir) : fs::path();
}

struct Events {
  int started = 0;
  int stopped = 0;
  void Attach(VideoPlayer& p) {
    p.OnStarted = [this] { ++started; };
    p.OnStopped = [this] { ++stopped; };
  }
};

// Every test plays its videos both ways: decoded in this process, and by the
// game's video decoder program, as the game plays them.
enum class Decoded { Here, ByTheDecoderProgram };

class VideoPlayerTest : public ::testing::TestWithParam<Decoded> {
 protected:
  static VideoOpener Open() {
    if (GetParam() == Decoded::Here) return OpenVideoHere;
    return DecoderProcess(KELVARO_VIDEO_PROGRAM);
  }
};

INSTANTIATE_TEST_SUITE_P(Both, VideoPlayerTest,
                         ::testing::Values(Decoded::Here, Decoded::ByTheDecoderProgram),
                         [](const auto& info) {
                           return info.param == Decoded::Here ? "Here" : "ByTheDecoderProgram";
                         });

bool Near(Pixel p, int r, int g, int b) {
  const int pr = (p >> 11) << 3, pg = ((p >> 5) & 63) << 2, pb = (p & 31) << 3;
  return std::abs(pr - r) < 28 && std::abs(pg - g) < 28 && std::abs(pb - b) < 28;
}

TEST_P(VideoPlayerTest, PicturesComeAtTheirTimesAndTheEndStopsThePlayer) {
  VideoPlayer land(Bounds(642, 501, 149, 86), VideoPlayer::Fit::Fill, SoundTrack::Land, nullptr,
                   Open());
  Events events;
  events.Attach(land);
  ASSERT_TRUE(land.Play(Game() / "Skins/space/Video/land_1.avi", 1000));
  EXPECT_EQ(events.started, 1);
  EXPECT_EQ(land.FramesShown(), 1);  // the first picture at once
  EXPECT_EQ(land.NextWake(), 1040u);
  EXPECT_FALSE(land.Advance(1039));
  EXPECT_TRUE(land.Advance(1040));
  EXPECT_EQ(land.FramesShown(), 2);
  // Late: the pictures in between are decoded, only the last converted.
  EXPECT_TRUE(land.Advance(2000));
  EXPECT_EQ(land.FramesShown(), 3);
  EXPECT_EQ(land.NextWake(), 2040u);
  // The last picture (2.36 s) stays for its 40 ms, then the video stops.
  land.Advance(3360);
  EXPECT_TRUE(land.Playing());
  EXPECT_EQ(land.NextWake(), 3400u);
  land.Advance(3400);
  EXPECT_FALSE(land.Playing());
  EXPECT_EQ(events.stopped, 1);
  EXPECT_EQ(land.NextWake(), std::nullopt);
  land.Stop();
  EXPECT_EQ(events.stopped, 1);  // stopping a stopped player says nothing
}

TEST_P(VideoPlayerTest, TheIntroIsCentredUnscaledAndTheLandVideoFillsItsWindow) {
  VideoPlayer intro(Bounds(0, 0, 800, 600), VideoPlayer::Fit::Centre, SoundTrack::Intro, nullptr,
                    Open());
  ASSERT_TRUE(intro.Play(Game() / "Skins/space/Video/intro.avi", 0));
  intro.Advance(7000);  // frame 175: the title line across the middle
  const auto& p = intro.Picture();
  // The 640 x 480 picture lies at (80, 60): its line at picture row 240.
  EXPECT_TRUE(Near(p[(60 + 240) * 800 + 80 + 320], 0x39, 0xC6, 0xFF));
  EXPECT_EQ(p[30 * 800 + 40], Pixel{0}) << "the black border around the picture";
  EXPECT_EQ(p[590 * 800 + 790], Pixel{0});

  VideoPlayer land(Bounds(642, 501, 149, 86), VideoPlayer::Fit::Fill, SoundTrack::Land, nullptr,
                   Open());
  ASSERT_TRUE(land.Play(Game() / "Skins/space/Video/land_1.avi", 0));
  land.Advance(1200);
  // Scaled: the group's dark colour reaches every corner of the window.
  for (int at : {0, 148, 85 * 149, 85 * 149 + 148}) {
    EXPECT_TRUE(Near(land.Picture()[static_cast<std::size_t>(at)], 0x5A, 0x2A, 0x12)) << at;
  }
}

TEST_P(VideoPlayerTest, AKeptShapeFillsTheWindowTheShapeAllows) {
  // The 640 x 480 intro in the 800 x 600 game area: scaled to all of it.
  VideoPlayer intro(Bounds(0, 0, 800, 600), VideoPlayer::Fit::Keep, SoundTrack::Intro, nullptr,
                    Open());
  ASSERT_TRUE(intro.Play(Game() / "Skins/space/Video/intro.avi", 0));
  intro.Advance(7000);
  const auto& p = intro.Picture();
  EXPECT_TRUE(Near(p[300 * 800 + 400], 0x39, 0xC6, 0xFF)) << "the title line, at its scaled row";
  EXPECT_NE(p[30 * 800 + 40], Pixel{0}) << "no black border";
  // In a wider window, bars left and right, none above or below.
  VideoPlayer wide(Bounds(0, 0, 1000, 600), VideoPlayer::Fit::Keep, SoundTrack::Intro, nullptr,
                   Open());
  ASSERT_TRUE(wide.Play(Game() / "Skins/space/Video/intro.avi", 0));
  wide.Advance(7000);
  EXPECT_EQ(wide.Picture()[300 * 1000 + 50], Pixel{0});
  EXPECT_TRUE(Near(wide.Picture()[300 * 1000 + 500], 0x39, 0xC6, 0xFF));
}

TEST_P(VideoPlayerTest, TheLayerLaysShownWindowsOverTheFrame) {
  VideoPlayer land(Bounds(642, 501, 149, 86), VideoPlayer::Fit::Fill, SoundTrack::Land, nullptr,
                   Open());
  struct Keep : Presenter {
    void Present(const Surface& s) override {
      last = &s;
      pixels = s.Pixels();
    }
    const Surface* last = nullptr;
    std::vector<Pixel> pixels;
  } screen;
  VideoLayer layer{&land};
  layer.Screen = &screen;
  Surface board;
  board.Fill(Rgb565(255, 255, 255));
  layer.Present(board);
  EXPECT_EQ(screen.last, &board) << "no window shown: the frame goes through untouched";
  ASSERT_TRUE(land.Play(Game() / "Skins/space/Video/land_1.avi", 0));
  land.Visible = true;
  layer.Present(board);
  EXPECT_NE(screen.last, &board);
  EXPECT_EQ(screen.pixels[500 * 800 + 700], Rgb565(255, 255, 255)) << "just above the window";
  EXPECT_TRUE(Near(screen.pixels[501 * 800 + 642], 0x5A, 0x2A, 0x12));
  EXPECT_EQ(board.At(642, 501), Rgb565(255, 255, 255)) << "the surface itself is left alone";
  // A new picture shows at once, over the last frame.
  board.Fill(Rgb565(0, 0, 255));
  land.Advance(40);
  layer.Refresh();
  EXPECT_EQ(screen.pixels[0], Rgb565(0, 0, 255));
}

TEST_P(VideoPlayerTest, AHiddenWindowKeepsNoPictureOrCopyAndShowsBlackWhenShownAgain) {
  VideoPlayer land(Bounds(642, 501, 149, 86), VideoPlayer::Fit::Fill, SoundTrack::Land, nullptr,
                   Open());
  struct Keep : Presenter {
    void Present(const Surface& s) override { last = &s; }
    const Surface* last = nullptr;
  } screen;
  VideoLayer layer{&land};
  layer.Screen = &screen;
  Surface board;
  board.Fill(Rgb565(255, 255, 255));
  layer.Present(board);
  EXPECT_TRUE(land.Picture().empty()) << "nothing played yet";
  // As the game does it: the window hides when its video stops.
  land.OnStopped = [&] {
    land.Visible = false;
    layer.Refresh();
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(land.Play(Game() / "Skins/space/Video/land_1.avi", 0));
    land.Visible = true;
    layer.Refresh();
    EXPECT_NE(screen.last, &board);
    EXPECT_EQ(land.Picture().size(), 149u * 86u);
    EXPECT_TRUE(Near(layer.Shown().At(642, 501), 0x5A, 0x2A, 0x12));
    if (round == 0) {
      for (std::uint64_t t = 0; land.Playing(); t += 40) land.Advance(t);
    } else {
      land.Stop();
    }
    EXPECT_FALSE(land.Visible);
    EXPECT_TRUE(land.Picture().empty());
    EXPECT_EQ(screen.last, &board) << "no window: the frame itself, no copy";
    EXPECT_EQ(&layer.Shown(), &board);
  }
  // Shown without a video: a black window over the frame.
  land.Visible = true;
  layer.Refresh();
  EXPECT_EQ(layer.Shown().At(642, 501), Pixel{0});
  EXPECT_EQ(layer.Shown().At(790, 586), Pixel{0});
  EXPECT_EQ(layer.Shown().At(641, 501), Rgb565(255, 255, 255));
  // A window still shown when its video stops keeps the last picture.
  land.OnStopped = nullptr;
  ASSERT_TRUE(land.Play(Game() / "Skins/space/Video/land_1.avi", 0));
  land.Advance(1200);
  const std::vector<Pixel> last = land.Picture();
  land.Stop();
  EXPECT_EQ(land.Picture(), last);
}

TEST_P(VideoPlayerTest, DamagedFilesPlayNothingOrWhatIsLeft) {
  const fs::path dir = fs::temp_directory_path() / ("kelvaro_video_player_test_" +
                                                    std::to_string(static_cast<int>(GetParam())) +
                                                    "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ifstream in(Game() / "Skins/space/Video/land_2.avi", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto write = [&](const std::string& name, const std::string& data) {
    std::ofstream(dir / name, std::ios::binary) << data;
    return dir / name;
  };
  VideoPlayer p(Bounds(0, 0, 149, 86), VideoPlayer::Fit::Fill, SoundTrack::Land, nullptr, Open());
  Events events;
  events.Attach(p);
  EXPECT_FALSE(p.Play(dir / "missing.avi", 0));
  EXPECT_FALSE(p.Play(write("empty.avi", ""), 0));
  EXPECT_FALSE(p.Play(write("text.avi", "just some words"), 0));
  EXPECT_FALSE(p.Play(write("head.avi", bytes.substr(0, 300)), 0));
  EXPECT_EQ(events.started, 0);
  // Cut in the middle: the pictures that are there play, then it stops.
  ASSERT_TRUE(p.Play(write("half.avi", bytes.substr(0, bytes.size() / 2)), 0));
  for (std::uint64_t t = 0; p.Playing() && t < 10000; t += 40) p.Advance(t);
  EXPECT_FALSE(p.Playing());
  EXPECT_GT(p.FramesShown(), 5);
  EXPECT_LT(p.FramesShown(), 60);
  // Scribbled over: whatever it shows, it ends.
  std::string scribbled = bytes;
  for (std::size_t i = 4000; i < scribbled.size(); i += 97) scribbled[i] = static_cast<char>(i);
  if (p.Play(write("scribbled.avi", scribbled), 0)) {
    for (std::uint64_t t = 0; p.Playing() && t < 20000; t += 40) p.Advance(t);
  }
  EXPECT_FALSE(p.Playing());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvaro

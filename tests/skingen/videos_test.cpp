// The generated videos decode as the game will play them.
#include "videos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "check.h"
#include "platform/video_file.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;
using namespace skingen;

const fs::path kGame = KELVARO_TEST_GAME_DIR;

struct Probe {
  int r, g, b;
};

// The picture of frame `index` at its own size, as RGB565.
std::vector<std::uint16_t> Frame(VideoFile& video, int index) {
  for (int i = 0; i <= index; ++i) {
    if (!video.NextFrame()) return {};
  }
  video.KeepFrame();
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(video.Width()) * video.Height());
  if (!video.ConvertKept(pixels.data(), video.Width(), video.Height(), video.Width())) return {};
  return pixels;
}

void ExpectNear(std::uint16_t p, Probe want, const std::string& what) {
  const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
  constexpr int kSlack = 28;  // compression and 16-bit colour
  EXPECT_NEAR(r, want.r, kSlack) << what;
  EXPECT_NEAR(g, want.g, kSlack) << what;
  EXPECT_NEAR(b, want.b, kSlack) << what;
}

TEST(VideosTest, EveryVideoHasItsSizeLengthAndSoundTrack) {
  struct Case {
    std::string file;
    int width, height, frames;
  };
  std::vector<Case> cases = {
      {"Skins/space/Video/intro.avi", kIntroWidth, kIntroHeight, kIntroFrames}};
  for (const char* skin : {"space", "aurora"}) {
    for (int g = 1; g <= kLandGroups; ++g) {
      cases.push_back({std::string("Skins/") + skin + "/Video/land_" + std::to_string(g) + ".avi",
                       kLandWidth, kLandHeight, kLandFrames});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto video = VideoFile::Open(kGame / c.file);
    EXPECT_EQ(video->Width(), c.width);
    EXPECT_EQ(video->Height(), c.height);
    EXPECT_DOUBLE_EQ(video->FrameRate(), kVideoFps);
    const std::int64_t length = std::int64_t{c.frames} * 1000 / kVideoFps;
    EXPECT_EQ(video->DurationMs(), length);
    int frames = 0;
    std::int64_t last = -1;
    while (video->NextFrame()) {
      EXPECT_EQ(video->FrameTime(), std::int64_t{frames} * 1000 / kVideoFps);
      last = video->FrameTime();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(last, length - 1000 / kVideoFps);
    ASSERT_TRUE(video->HasSound());
    const auto sound = video->DecodeSound(kSoundRate, 1);
    // The track lasts as long as the pictures, and at most one ADPCM block more.
    EXPECT_NEAR(static_cast<double>(sound.size()) / kSoundRate, length / 1000.0, 0.1);
    const auto loudest = std::max_element(sound.begin(), sound.end(),
                                          [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 4000) << "the notes are heard";
  }
  // A video is not the same when the sound is asked for in stereo at 44.1 kHz.
  auto video = VideoFile::Open(kGame / "Skins/space/Video/land_1.avi");
  EXPECT_NEAR(video->DecodeSound(44100, 2).size() / 2.0 / 44100, 2.4, 0.1);
}

TEST(VideosTest, KnownFramesShowTheirPictures) {
  {
    auto intro = VideoFile::Open(kGame / "Skins/space/Video/intro.avi");
    const auto first = Frame(*intro, 0);
    ASSERT_FALSE(first.empty());
    ExpectNear(first[240 * kIntroWidth + 320], {0, 0, 0}, "the intro starts from black");
  }
  {
    // At 7 s the bright line under the title, in the space skin's accent
    // colour 0x39C6FF.
    auto intro = VideoFile::Open(kGame / "Skins/space/Video/intro.avi");
    const auto titled = Frame(*intro, 175);
    ASSERT_FALSE(titled.empty());
    ExpectNear(titled[240 * kIntroWidth + 320], {0x39, 0xC6, 0xFF}, "the title line");
  }
  {
    // The land video of the rust planets on their dark colour 0x5A2A12.
    auto land = VideoFile::Open(kGame / "Skins/space/Video/land_1.avi");
    const auto mid = Frame(*land, 30);
    ASSERT_FALSE(mid.empty());
    ExpectNear(mid[4 * kLandWidth + 4], {0x5A, 0x2A, 0x12}, "the corner of land_1");
  }
}

TEST(VideosTest, AllVideosTogetherStayUnderFiveMegabytes) {
  std::uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(kGame / "Skins")) {
    if (e.is_regular_file() && e.path().extension() == ".avi") total += e.file_size();
  }
  EXPECT_GT(total, 0u);
  EXPECT_LT(total, 5u * 1000 * 1000);
}

TEST(VideosTest, TheCheckerNamesABrokenOrOversizedVideo) {
  const fs::path dir =
      fs::temp_directory_path() / ("kelvaro_video_check_test." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(kGame / "Skins" / "space", dir, fs::copy_options::recursive);
  { std::ofstream(dir / "Video" / "land_3.avi") << "RIFF....AVI not a video at all"; }
  // Cut short: what is left still plays, so it is no problem.
  fs::resize_file(dir / "Video" / "land_4.avi", fs::file_size(dir / "Video" / "land_4.avi") / 2);
  const auto problems = CheckSkin(dir);
  ASSERT_EQ(problems.size(), 1u) << problems[0];
  EXPECT_EQ(problems[0].find((dir / "Video/land_3.avi").string()), 0u) << problems[0];
  EXPECT_NE(problems[0].find("unreadable"), std::string::npos) << problems[0];
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvaro

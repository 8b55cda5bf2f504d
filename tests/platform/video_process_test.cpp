// The game's video decoder program against the same decoding in this process:
// the same pictures at the same times, the same sound, the same errors; a
// decoder that cannot start or answer is an error and never a crash.
#include "platform/video_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/video_file.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

fs::path Game() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return dir ? fs::path(dir) : fs::path();
}

std::string ErrorOf(const VideoOpener& open, const fs::path& file) {
  try {
    open(file);
  } catch (const GameError& e) {
    return e.what();
  }
  return "(opened)";
}

TEST(VideoProcessTest, TheDecoderGivesThePicturesTimesAndSoundOfThisProcess) {
  const VideoOpener elsewhere = DecoderProcess(KELVARO_VIDEO_PROGRAM);
  struct Case {
    const char* file;
    int width, height;  // what each picture is converted to
    int every;          // pictures compared: every n-th
  };
  for (const Case& c : {Case{"land_1.avi", 149, 86, 1}, Case{"land_7.avi", 200, 100, 1},
                        Case{"intro.avi", 640, 480, 7}}) {
    SCOPED_TRACE(c.file);
    const fs::path file = Game() / "Skins/space/Video" / c.file;
    std::unique_ptr<VideoStream> here = OpenVideoHere(file), there = elsewhere(file);
    EXPECT_EQ(there->Width(), here->Width());
    EXPECT_EQ(there->Height(), here->Height());
    EXPECT_EQ(there->DurationMs(), here->DurationMs());
    EXPECT_EQ(there->FrameRate(), here->FrameRate());
    EXPECT_EQ(there->HasSound(), here->HasSound());
    // Converting before any picture is kept fails on both sides alike.
    std::vector<std::uint16_t> a(static_cast<std::size_t>(c.width + 3) * c.height, 1),
        b(a.size(), 1);
    EXPECT_FALSE(there->ConvertKept(b.data(), c.width, c.height, c.width + 3));
    int pictures = 0;
    for (;;) {
      const bool more = here->NextFrame();
      ASSERT_EQ(there->NextFrame(), more) << "picture " << pictures;
      if (!more) break;
      ASSERT_EQ(there->FrameTime(), here->FrameTime()) << "picture " << pictures;
      if (pictures++ % c.every != 0) continue;
      here->KeepFrame();
      there->KeepFrame();
      // Rows `stride` apart: the pixels between them stay untouched.
      ASSERT_TRUE(here->ConvertKept(a.data(), c.width, c.height, c.width + 3));
      ASSERT_TRUE(there->ConvertKept(b.data(), c.width, c.height, c.width + 3));
      ASSERT_EQ(a, b) << "picture " << pictures - 1;
      for (int y = 0; y < c.height; ++y) {
        for (int x = c.width; x < c.width + 3; ++x) {
          ASSERT_EQ(a[static_cast<std::size_t>(y) * (c.width + 3) + x], 1) << x << "," << y;
        }
      }
    }
    EXPECT_GT(pictures, 20);
    EXPECT_EQ(there->DecodeSound(44100, 2), here->DecodeSound(44100, 2));
    EXPECT_EQ(there->DecodeSound(22050, 1), here->DecodeSound(22050, 1));
  }
}

TEST(VideoProcessTest, FilesThatCannotBePlayedGiveTheSameErrors) {
  const fs::path dir =
      fs::temp_directory_path() / ("kelvaro_video_process_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "empty.avi", std::ios::binary);
  std::ofstream(dir / "text.avi", std::ios::binary) << "just some words";
  const VideoOpener elsewhere = DecoderProcess(KELVARO_VIDEO_PROGRAM);
  for (const char* name : {"missing.avi", "empty.avi", "text.avi"}) {
    const std::string error = ErrorOf(OpenVideoHere, dir / name);
    EXPECT_NE(error, "(opened)") << name;
    EXPECT_EQ(ErrorOf(elsewhere, dir / name), error) << name;
  }
  fs::remove_all(dir);
}

TEST(VideoProcessTest, ADecoderThatCannotStartOrAnswerIsAnError) {
  const fs::path video = Game() / "Skins/space/Video/land_1.avi";
  struct Case {
    fs::path decoder;
    std::string says;
  };
  for (const Case& c :
       {Case{"/nonexistent/kelvaro-video", "cannot start /nonexistent/kelvaro-video"},
        // Ends at once without a word (its standard input is no
        // concern of it), so the request may meet a closed socket.
        Case{"/bin/true", "the video decoder did not answer"}}) {
    const std::string error = ErrorOf(DecoderProcess(c.decoder), video);
    EXPECT_EQ(error, "Cannot play the video " + video.string() + ": " + c.says);
  }
}

TEST(VideoProcessTest, TheDecoderIsFoundBesideTheProgramOrInLibexec) {
  const fs::path root =
      fs::temp_directory_path() / ("kelvaro_video_decoder_" + std::to_string(::getpid()));
  fs::create_directories(root / "portable");
  std::ofstream(root / "portable/kelvaro-video");
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/libexec/kelvaro");
  std::ofstream(root / "usr/libexec/kelvaro/kelvaro-video");
  fs::create_directories(root / "bare");
  EXPECT_EQ(VideoDecoderFor(root / "portable"), root / "portable/kelvaro-video");
  EXPECT_EQ(VideoDecoderFor(root / "usr/bin"), root / "usr/libexec/kelvaro/kelvaro-video");
  EXPECT_EQ(VideoDecoderFor(root / "bare"), root / "bare/kelvaro-video");
  fs::remove_all(root);
}

}  // namespace
}  // namespace kelvaro

// The sound without a sound card: SDL's dummy driver, or none at all.
#include "platform/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/errors.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// A wave file of `seconds` of a quiet tone, 16-bit mono at 22050 Hz.
fs::path WriteWave(const fs::path& file, double seconds) {
  const std::uint32_t n = static_cast<std::uint32_t>(seconds * 22050);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + n * 2);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  out << "data";
  u32(n * 2);
  for (std::uint32_t i = 0; i < n; ++i) u16(static_cast<std::uint16_t>((i % 50) * 40));
  return file;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of each test's own: the tests run side by side.
    dir_ = fs::temp_directory_path() /
           ("kelvaro_audio_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AudioTest, WithoutADeviceTheGameIsSilentButStillChecksTheClick) {
  setenv("SDL_AUDIODRIVER", "none", 1);
  Audio audio;
  EXPECT_TRUE(audio.Silent());
  EXPECT_NO_THROW(audio.OpenClick(WriteWave(dir_ / "click.wav", 0.05), "Sound\\button.wav"));
  EXPECT_FALSE(audio.PlayClick());
  audio.PlayTrack(SoundTrack::Land, std::vector<std::int16_t>(1000, 5));
  EXPECT_FALSE(audio.TrackPlaying(SoundTrack::Land));
  try {
    audio.OpenClick(dir_ / "missing.wav", "Sound\\button.wav");
    FAIL() << "a missing click sound is an error";
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("Sound\\button.wav"), std::string::npos) << e.what();
  }
}

TEST_F(AudioTest, TheClickDoesNotRestartWhilePlayingAndPlaysBesideTheTracks) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio audio;
  ASSERT_FALSE(audio.Silent());
  // A long click, so that it surely still plays at the second press.
  audio.OpenClick(WriteWave(dir_ / "click.wav", 20), "Sound\\button.wav");
  EXPECT_TRUE(audio.PlayClick());
  EXPECT_TRUE(audio.ClickPlaying());
  EXPECT_FALSE(audio.PlayClick());
  audio.PlayTrack(SoundTrack::Intro,
                  std::vector<std::int16_t>(audio.Rate() * audio.Channels() * 20));
  audio.PlayTrack(SoundTrack::Land,
                  std::vector<std::int16_t>(audio.Rate() * audio.Channels() * 20));
  EXPECT_TRUE(audio.TrackPlaying(SoundTrack::Intro));
  EXPECT_TRUE(audio.TrackPlaying(SoundTrack::Land));
  EXPECT_TRUE(audio.ClickPlaying());
  audio.StopTrack(SoundTrack::Land);
  EXPECT_FALSE(audio.TrackPlaying(SoundTrack::Land));
  EXPECT_TRUE(audio.TrackPlaying(SoundTrack::Intro));
  for (const char* bad : {"missing.wav", "text.wav"}) {
    if (std::string(bad) == "text.wav") std::ofstream(dir_ / bad) << "no sound in here";
    EXPECT_THROW(audio.OpenClick(dir_ / bad, "Sound\\button.wav"), GameError) << bad;
  }
}

TEST_F(AudioTest, TheDeviceRestsWhileNothingPlaysAndOpensAgainForTheNextSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio audio;
  ASSERT_FALSE(audio.Silent());
  const auto track = [&] {
    return std::vector<std::int16_t>(
        static_cast<std::size_t>(audio.Rate() * audio.Channels() * 20));
  };
  // While something plays, the device stays open however long it plays.
  audio.PlayTrack(SoundTrack::Land, track());
  audio.RestWhenQuiet(1000);
  audio.RestWhenQuiet(1000 + 10 * Audio::kRestAfter);
  EXPECT_TRUE(audio.DeviceOpen());
  EXPECT_TRUE(audio.TrackPlaying(SoundTrack::Land));
  // Quiet from 50 000 on: open until the rest time has passed.
  audio.StopTrack(SoundTrack::Land);
  audio.RestWhenQuiet(50000);
  audio.RestWhenQuiet(50000 + Audio::kRestAfter - 1);
  EXPECT_TRUE(audio.DeviceOpen());
  audio.RestWhenQuiet(50000 + Audio::kRestAfter);
  EXPECT_FALSE(audio.DeviceOpen());
  EXPECT_FALSE(audio.Silent());
  EXPECT_FALSE(audio.TrackPlaying(SoundTrack::Land));
  // The next sound opens it again, in the same format; a sound between two
  // looks starts the quiet spell over.
  audio.PlayTrack(SoundTrack::Intro, track());
  EXPECT_TRUE(audio.DeviceOpen());
  EXPECT_TRUE(audio.TrackPlaying(SoundTrack::Intro));
  audio.StopTrack(SoundTrack::Intro);
  audio.RestWhenQuiet(60000);
  audio.PlayTrack(SoundTrack::Land, track());
  audio.StopTrack(SoundTrack::Land);
  audio.RestWhenQuiet(60000 + Audio::kRestAfter);
  EXPECT_TRUE(audio.DeviceOpen());
  audio.RestWhenQuiet(60000 + 2 * Audio::kRestAfter);
  EXPECT_FALSE(audio.DeviceOpen());
  // The click sound read while the device rests, then played.
  audio.OpenClick(WriteWave(dir_ / "click.wav", 20), "Sound\\button.wav");
  audio.RestWhenQuiet(70000);
  audio.RestWhenQuiet(70000 + Audio::kRestAfter);
  EXPECT_FALSE(audio.DeviceOpen());
  EXPECT_TRUE(audio.PlayClick());
  EXPECT_TRUE(audio.DeviceOpen());
  EXPECT_TRUE(audio.ClickPlaying());
  audio.RestWhenQuiet(80000);
  audio.RestWhenQuiet(80000 + Audio::kRestAfter);
  EXPECT_TRUE(audio.ClickPlaying());
}

}  // namespace
}  // namespace kelvaro

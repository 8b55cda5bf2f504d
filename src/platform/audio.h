// The game's sound through SDL audio, mixed by SDL_mixer (loaded with the
// first sound): the click of the
// tool-bar buttons and the sound tracks of the videos play together, each on
// a channel of its own. Without a sound device the game plays silently.
// An open device keeps a thread of SDL's waking for every buffer (~43 times a
// second), paused or not; so the device rests (is closed) while nothing has
// played for a while, and opens again for the next sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace kelvaro {

enum class SoundTrack { Intro, Land };

class Audio {
 public:
  // Opens the sound device. When there is none (or only SDL's dummy driver),
  // says so once on stderr and stays silent; that is no error.
  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool Silent() const { return !open_; }
  // The mixer's output, which sound tracks are decoded to.
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }

  // Opens the click sound once, for the whole run. Throws GameError naming
  // `shownName` when the file cannot be opened as a wave sound, with or
  // without a sound device.
  void OpenClick(const std::filesystem::path& file, const std::string& shownName);
  // Plays the click from its start, unless it is still playing. True when it
  // started.
  bool PlayClick();
  bool ClickPlaying() const;

  // Plays a video's sound track (interleaved 16-bit samples at Rate() and
  // Channels()), replacing the track of the same kind.
  void PlayTrack(SoundTrack track, std::vector<std::int16_t> samples);
  void StopTrack(SoundTrack track);
  bool TrackPlaying(SoundTrack track) const;

  // Holds the mixer's output (tests: a paused device plays nothing, so what
  // is "playing" stays so).
  void Pause(bool pause);

  // Called now and then with the time (milliseconds, any steady clock): once
  // nothing has played for `kRestAfter`, the device is closed until the next
  // sound.
  void RestWhenQuiet(std::uint64_t now);
  static constexpr std::uint64_t kRestAfter = 2000;
  // Whether the device is open now.
  bool DeviceOpen() const { return deviceOpen_; }

 private:
  struct Track {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::int16_t> samples;
  };
  // The device is open, opening it again if it rests; false when it can no
  // longer be opened as it was (the game goes silent).
  bool Wake();
  void CloseDevice();
  bool AnythingPlaying() const;

  bool open_ = false;
  bool deviceOpen_ = false;
  bool paused_ = false;
  std::uint64_t quietSince_ = 0;
  bool quietSeen_ = false;
  bool ownsSubsystem_ = false;
  int rate_ = 44100;
  int channels_ = 2;
  // The click's file, and its chunk once the mixer has converted it.
  std::vector<std::uint8_t> clickFile_;
  Mix_Chunk* click_ = nullptr;
  Track tracks_[2];
};

}  // namespace kelvaro

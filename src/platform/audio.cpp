#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "core/errors.h"

namespace kelvaro {
namespace {

// The click and the two sound tracks each keep a channel of their own.
constexpr int kClickChannel = 0;
constexpr int TrackChannel(SoundTrack t) {
  return t == SoundTrack::Intro ? 1 : 2;
}

void SaySilent(const char* why) {
  std::fprintf(stderr, "kelvaro: no sound device (%s): the game plays silently\n", why);
}

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferSamples = 1024;

// The mixer's channels: the click's and the two tracks' kept apart.
void SetChannels() {
  Mix_AllocateChannels(4);
  Mix_ReserveChannels(3);
}

}  // namespace

Audio::Audio() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SaySilent(SDL_GetError());
      return;
    }
    ownsSubsystem_ = true;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferSamples) != 0) {
    SaySilent(Mix_GetError());
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate <= 0 ||
      channels <= 0) {
    Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    SaySilent("no 16-bit output");
    return;
  }
  rate_ = rate;
  channels_ = channels;
  SetChannels();
  open_ = true;
  deviceOpen_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  // SDL's dummy driver takes the sound and plays nothing.
  if (driver && std::strcmp(driver, "dummy") == 0) SaySilent("dummy driver");
}

Audio::~Audio() {
  StopTrack(SoundTrack::Intro);
  StopTrack(SoundTrack::Land);
  CloseDevice();
  if (click_) Mix_FreeChunk(click_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::CloseDevice() {
  if (!deviceOpen_) return;
  // Halting locks the device: the mixer is done with every chunk after it.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  deviceOpen_ = false;
}

bool Audio::Wake() {
  if (!open_) return false;
  quietSeen_ = false;
  if (deviceOpen_) return true;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferSamples) != 0) {
    SaySilent(Mix_GetError());
    open_ = false;
    return false;
  }
  deviceOpen_ = true;
  // The click and the tracks are in the first opening's format.
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate != rate_ ||
      channels != channels_) {
    CloseDevice();
    SaySilent("the device changed its format");
    open_ = false;
    return false;
  }
  SetChannels();
  if (paused_) Mix_Pause(-1);
  return true;
}

bool Audio::AnythingPlaying() const {
  return deviceOpen_ && Mix_Playing(-1) != 0;
}

void Audio::RestWhenQuiet(std::uint64_t now) {
  if (!deviceOpen_ || AnythingPlaying()) {
    quietSeen_ = false;
    return;
  }
  if (!quietSeen_) {
    quietSeen_ = true;
    quietSince_ = now;
    return;
  }
  if (now - quietSince_ >= kRestAfter) CloseDevice();
}

void Audio::OpenClick(const std::filesystem::path& file, const std::string& shownName) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) throw GameError("Cannot open the click sound " + shownName + ": " + SDL_GetError());
  if (Wake()) {
    // Converted to the mixer's format, which takes the open device.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) throw GameError("Cannot open the click sound " + shownName + ": " + Mix_GetError());
    if (click_) {
      Mix_HaltChannel(kClickChannel);
      Mix_FreeChunk(click_);
    }
    click_ = chunk;
    return;
  }
  // Silent, but the file must still be a sound the game could play.
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
    throw GameError("Cannot open the click sound " + shownName + ": " + SDL_GetError());
  }
  SDL_FreeWAV(buffer);
}

bool Audio::PlayClick() {
  if (!open_ || !click_) return false;
  if (ClickPlaying()) return false;
  if (!Wake()) return false;
  return Mix_PlayChannel(kClickChannel, click_, 0) >= 0;
}

bool Audio::ClickPlaying() const {
  return deviceOpen_ && Mix_Playing(kClickChannel) != 0;
}

void Audio::PlayTrack(SoundTrack track, std::vector<std::int16_t> samples) {
  StopTrack(track);
  if (!open_ || samples.empty() || !Wake()) return;
  Track& t = tracks_[static_cast<int>(track)];
  t.samples = std::move(samples);
  const std::size_t bytes = t.samples.size() * sizeof(std::int16_t);
  if (bytes > 0xFFFFFFFFu) return;
  t.chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(t.samples.data()), static_cast<Uint32>(bytes));
  if (t.chunk) Mix_PlayChannel(TrackChannel(track), t.chunk, 0);
}

void Audio::StopTrack(SoundTrack track) {
  Track& t = tracks_[static_cast<int>(track)];
  if (t.chunk) {
    // Halting locks the device, so the mixer is done with the samples after
    // it (a resting device plays nothing).
    if (deviceOpen_) Mix_HaltChannel(TrackChannel(track));
    Mix_FreeChunk(t.chunk);
    t.chunk = nullptr;
  }
  t.samples.clear();
}

bool Audio::TrackPlaying(SoundTrack track) const {
  return deviceOpen_ && tracks_[static_cast<int>(track)].chunk &&
         Mix_Playing(TrackChannel(track)) != 0;
}

void Audio::Pause(bool pause) {
  paused_ = pause;
  if (!deviceOpen_) return;
  if (pause) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace kelvaro

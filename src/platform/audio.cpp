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

}  // namespace

Audio::Audio() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SaySilent(SDL_GetError());
      return;
    }
    ownsSubsystem_ = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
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
  Mix_AllocateChannels(4);
  Mix_ReserveChannels(3);
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  // SDL's dummy driver takes the sound and plays nothing.
  if (driver && std::strcmp(driver, "dummy") == 0) SaySilent("dummy driver");
}

Audio::~Audio() {
  StopTrack(SoundTrack::Intro);
  StopTrack(SoundTrack::Land);
  if (open_) {
    Mix_HaltChannel(-1);
    if (click_) Mix_FreeChunk(click_);
    Mix_CloseAudio();
  }
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::OpenClick(const std::filesystem::path& file, const std::string& shownName) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) throw GameError("Cannot open the click sound " + shownName + ": " + SDL_GetError());
  if (open_) {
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
  if (Mix_Playing(kClickChannel)) return false;
  return Mix_PlayChannel(kClickChannel, click_, 0) >= 0;
}

bool Audio::ClickPlaying() const {
  return open_ && Mix_Playing(kClickChannel) != 0;
}

void Audio::PlayTrack(SoundTrack track, std::vector<std::int16_t> samples) {
  StopTrack(track);
  if (!open_ || samples.empty()) return;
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
    // Halting locks the device, so the mixer is done with the samples after it.
    Mix_HaltChannel(TrackChannel(track));
    Mix_FreeChunk(t.chunk);
    t.chunk = nullptr;
  }
  t.samples.clear();
}

bool Audio::TrackPlaying(SoundTrack track) const {
  return open_ && tracks_[static_cast<int>(track)].chunk && Mix_Playing(TrackChannel(track)) != 0;
}

void Audio::Pause(bool pause) {
  if (!open_) return;
  if (pause) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace kelvaro

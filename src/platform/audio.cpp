#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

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

// SDL_mixer, loaded when the first sound plays: with its decoders' libraries
// it holds some 4 MB, which a game that has not made a sound yet (or never
// will, without a sound device) does without.
struct Mixer {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
};

// The mixer's functions, loaded once; null when the library is missing.
const Mixer* LoadMixer() {
  static const Mixer* loaded = []() -> const Mixer* {
    void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!lib) return nullptr;
    static Mixer m;
    bool all = true;
    const auto get = [&](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(SDL_LoadFunction(lib, name));
      all = all && f != nullptr;
    };
    get(m.OpenAudio, "Mix_OpenAudio");
    get(m.CloseAudio, "Mix_CloseAudio");
    get(m.QuerySpec, "Mix_QuerySpec");
    get(m.AllocateChannels, "Mix_AllocateChannels");
    get(m.ReserveChannels, "Mix_ReserveChannels");
    get(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    get(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    get(m.FreeChunk, "Mix_FreeChunk");
    get(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    get(m.HaltChannel, "Mix_HaltChannel");
    get(m.Playing, "Mix_Playing");
    get(m.Pause, "Mix_Pause");
    get(m.Resume, "Mix_Resume");
    return all ? &m : nullptr;
  }();
  return loaded;
}

// Only called once the device was opened, so the mixer is loaded.
const Mixer& Mix() {
  return *LoadMixer();
}

// The mixer's channels: the click's and the two tracks' kept apart.
void SetChannels() {
  Mix().AllocateChannels(4);
  Mix().ReserveChannels(3);
}

// The click's chunk from the file's bytes, in the open device's format.
Mix_Chunk* ClickChunk(const std::vector<std::uint8_t>& file) {
  if (file.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  return rw ? Mix().LoadWAV_RW(rw, 1) : nullptr;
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
  // The device opens with the first sound (and rests again when quiet).
  open_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  // SDL's dummy driver takes the sound and plays nothing.
  if (driver && std::strcmp(driver, "dummy") == 0) SaySilent("dummy driver");
}

Audio::~Audio() {
  StopTrack(SoundTrack::Intro);
  StopTrack(SoundTrack::Land);
  CloseDevice();
  if (click_) Mix().FreeChunk(click_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Audio::CloseDevice() {
  if (!deviceOpen_) return;
  // Halting locks the device: the mixer is done with every chunk after it.
  Mix().HaltChannel(-1);
  Mix().CloseAudio();
  deviceOpen_ = false;
}

bool Audio::Wake() {
  if (!open_) return false;
  quietSeen_ = false;
  if (deviceOpen_) return true;
  const Mixer* mix = LoadMixer();
  if (!mix) {
    SaySilent("SDL_mixer cannot be loaded");
    open_ = false;
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (mix->OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferSamples) != 0) {
    SaySilent(SDL_GetError());
    open_ = false;
    return false;
  }
  deviceOpen_ = true;
  // The sound tracks are decoded to the format asked for.
  if (mix->QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate != rate_ ||
      channels != channels_) {
    CloseDevice();
    SaySilent("no 16-bit output at 44.1 kHz, stereo");
    open_ = false;
    return false;
  }
  SetChannels();
  if (paused_) mix->Pause(-1);
  // The click is converted to the mixer's format once the mixer is there.
  if (!click_) click_ = ClickChunk(clickFile_);
  return true;
}

bool Audio::AnythingPlaying() const {
  return deviceOpen_ && Mix().Playing(-1) != 0;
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
  // The file must be a sound the game can play, with or without a device;
  // its bytes are kept for the mixer, which converts them when the device
  // first opens.
  const Sint64 size = SDL_RWsize(rw);
  std::vector<std::uint8_t> bytes(size > 0 && size < (64 << 20) ? static_cast<std::size_t>(size)
                                                                : 0);
  const bool read = !bytes.empty() && SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
  SDL_RWclose(rw);
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* mem =
      read ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())) : nullptr;
  if (!mem || !SDL_LoadWAV_RW(mem, 1, &format, &buffer, &length)) {
    throw GameError("Cannot open the click sound " + shownName + ": " +
                    (read ? SDL_GetError() : "it cannot be read"));
  }
  SDL_FreeWAV(buffer);
  if (click_) {
    if (deviceOpen_) Mix().HaltChannel(kClickChannel);
    Mix().FreeChunk(click_);
    click_ = nullptr;
  }
  clickFile_ = std::move(bytes);
  if (deviceOpen_) click_ = ClickChunk(clickFile_);
}

bool Audio::PlayClick() {
  if (!open_ || clickFile_.empty()) return false;
  if (ClickPlaying()) return false;
  if (!Wake() || !click_) return false;
  return Mix().PlayChannelTimed(kClickChannel, click_, 0, -1) >= 0;
}

bool Audio::ClickPlaying() const {
  return deviceOpen_ && Mix().Playing(kClickChannel) != 0;
}

void Audio::PlayTrack(SoundTrack track, std::vector<std::int16_t> samples) {
  StopTrack(track);
  if (!open_ || samples.empty() || !Wake()) return;
  Track& t = tracks_[static_cast<int>(track)];
  t.samples = std::move(samples);
  const std::size_t bytes = t.samples.size() * sizeof(std::int16_t);
  if (bytes > 0xFFFFFFFFu) return;
  t.chunk =
      Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(t.samples.data()), static_cast<Uint32>(bytes));
  if (t.chunk) Mix().PlayChannelTimed(TrackChannel(track), t.chunk, 0, -1);
}

void Audio::StopTrack(SoundTrack track) {
  Track& t = tracks_[static_cast<int>(track)];
  if (t.chunk) {
    // Halting locks the device, so the mixer is done with the samples after
    // it (a resting device plays nothing).
    if (deviceOpen_) Mix().HaltChannel(TrackChannel(track));
    Mix().FreeChunk(t.chunk);
    t.chunk = nullptr;
  }
  t.samples.clear();
}

bool Audio::TrackPlaying(SoundTrack track) const {
  return deviceOpen_ && tracks_[static_cast<int>(track)].chunk &&
         Mix().Playing(TrackChannel(track)) != 0;
}

void Audio::Pause(bool pause) {
  paused_ = pause;
  if (!deviceOpen_) return;
  if (pause) {
    Mix().Pause(-1);
  } else {
    Mix().Resume(-1);
  }
}

}  // namespace kelvaro

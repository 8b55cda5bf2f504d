// The skin's videos: the intro and the land video of each purchase group,
// drawn with the skin's own art and set to synthesised notes.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvaro::skingen {

struct Theme;

inline constexpr int kVideoFps = 25;
inline constexpr int kSoundRate = 22050;
// The intro plays centred and unscaled on the black 800 x 600 screen.
inline constexpr int kIntroWidth = 640;
inline constexpr int kIntroHeight = 480;
inline constexpr int kIntroFrames = 8 * kVideoFps;
// The land video is scaled into its 149 x 86 window.
inline constexpr int kLandWidth = 160;
inline constexpr int kLandHeight = 96;
inline constexpr int kLandFrames = 60;  // 2.4 s
inline constexpr int kLandGroups = 11;

std::vector<std::uint8_t> IntroVideo(const Theme& t);
std::vector<std::uint8_t> LandVideo(const Theme& t, int group);

}  // namespace kelvaro::skingen

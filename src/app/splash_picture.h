// The 400 x 300 start-up picture: Data\Builtin\splash.bmp when the game folder
// has one, else our own drawn here.
#pragma once

#include <filesystem>

#include "platform/surface.h"

namespace kelvaro {

inline constexpr int kSplashPictureWidth = 400;
inline constexpr int kSplashPictureHeight = 300;

// Draws the picture into a 400 x 300 surface (text needs its renderer).
void DrawSplashPicture(Surface& s);
// The file's picture if it is a readable 400 x 300 bitmap, else the drawn one.
Surface SplashPicture(const std::filesystem::path& appFolder, TextRenderer* text);

}  // namespace kelvaro

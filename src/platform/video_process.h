// Videos decoded by the game's video decoder program (kelvaro-video), one
// process a video for as long as it plays. The video libraries and what they
// pull in (tens of megabytes) live in that process only while a video plays,
// and a damaged file can at worst end that process, which ends the video.
#pragma once

#include <filesystem>

#include "platform/video_stream.h"

namespace kelvaro {

// The decoder program that belongs to a program in `programFolder`: beside
// it (the build and portable trees), else in ../libexec/kelvaro (installed).
// The first of these when neither exists.
std::filesystem::path VideoDecoderFor(const std::filesystem::path& programFolder);

// Opens each video in a new process of `decoder`. Errors are the decoder's
// own GameErrors for the file, or "Cannot play the video <file>: ..." when
// the decoder cannot be started or ends before it answers.
VideoOpener DecoderProcess(std::filesystem::path decoder);
// The same with the decoder that belongs to the running program.
VideoOpener DecoderOfThisProgram();

}  // namespace kelvaro

// The video decoder program's side of video_protocol.h: one video, opened by
// the first request, decoded here with FFmpeg for the game at the socket's
// other end.
#pragma once

namespace kelvaro {

// Answers requests on `fd` until the other end closes it. Returns 0 then, 1
// when the first request is no Open or a request makes no sense.
int ServeVideo(int fd);

}  // namespace kelvaro

// kelvaro-video: the game's video decoder. The game starts one for each video
// it plays and talks to it on the standard input, a socket (see
// platform/video_protocol.h); started any other way it only says what it is.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/video_server.h"

int main(int argc, char**) {
  struct stat st {};
  if (argc != 1 || ::fstat(0, &st) != 0 || !S_ISSOCK(st.st_mode)) {
    std::fputs("kelvaro-video: the video decoder of Kelvaro; the game starts it itself\n", stderr);
    return 2;
  }
  // A game that went away is an end like any other.
  ::signal(SIGPIPE, SIG_IGN);
  return kelvaro::ServeVideo(0);
}

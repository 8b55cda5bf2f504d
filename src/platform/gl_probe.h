// Whether the display has OpenGL that is really accelerated. A GL driver that
// draws on the processor (llvmpipe and its kin) costs far more time and
// memory than SDL's own software renderer, so the window uses that one then.
// The question is put to SDL in a child process, so the driver it loads never
// lands in the game's own memory; the child starts at once and answers while
// the game sets itself up.
#pragma once

#include <sys/types.h>

namespace kelvaro {

class GlProbe {
 public:
  // Starts the child; call before SDL is initialised (no threads yet).
  GlProbe();
  ~GlProbe();
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;

  // Waits for the answer (at most `timeoutMs`); false when there is none.
  bool Accelerated(int timeoutMs);

 private:
  void Finish();

  pid_t child_ = -1;
  int fd_ = -1;
  int answer_ = -1;
  bool heard_ = false;
};

// The check itself, as the child runs it: SDL's GL context, its accelerated
// visual flag and the renderer's name.
bool AskSdlForAcceleratedGl();

}  // namespace kelvaro

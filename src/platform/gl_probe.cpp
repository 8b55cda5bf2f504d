#include "platform/gl_probe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace kelvaro {

bool AskSdlForAcceleratedGl() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return false;
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) return false;
  int accelerated = 0;
  SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &accelerated);
  using GetString = const unsigned char* (*)(unsigned int);
  GetString get = nullptr;
  void* f = SDL_GL_GetProcAddress("glGetString");
  std::memcpy(&get, &f, sizeof get);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  const std::string_view renderer = name ? reinterpret_cast<const char*>(name) : "";
  // Mesa's and others' rasterisers that run on the processor.
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
    if (renderer.find(soft) != std::string_view::npos) return false;
  }
  return accelerated == 1 && !renderer.empty();
}

GlProbe::GlProbe() {
  int fds[2];
  if (pipe(fds) != 0) return;
  child_ = fork();
  if (child_ == 0) {
    close(fds[0]);
    const char answer = AskSdlForAcceleratedGl() ? '1' : '0';
    [[maybe_unused]] const auto n = write(fds[1], &answer, 1);
    _exit(0);
  }
  close(fds[1]);
  if (child_ < 0) {
    close(fds[0]);
    return;
  }
  fd_ = fds[0];
}

GlProbe::~GlProbe() {
  Finish();
}

// The child is done with once it answered (it leaves right after) or ran out
// of time: it is reaped now rather than left a zombie for the whole game.
void GlProbe::Finish() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (child_ > 0) {
    if (!heard_) kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  child_ = -1;
}

bool GlProbe::Accelerated(int timeoutMs) {
  if (answer_ >= 0) return answer_ == 1;
  answer_ = 0;
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  char c = '0';
  if (poll(&p, 1, timeoutMs) == 1 && read(fd_, &c, 1) == 1) {
    heard_ = true;
    answer_ = c == '1' ? 1 : 0;
  }
  Finish();
  return answer_ == 1;
}

}  // namespace kelvaro

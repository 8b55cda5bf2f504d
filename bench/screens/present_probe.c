/* Loaded into a program with LD_PRELOAD by measure_screens.py: writes the
 * monotonic time of every frame the program shows, so the time to the first
 * frame can be read from outside without changing the program. One line per
 * call: "<seconds> <what> <width>x<height>", where the size is the window's
 * (or, for an upload, the texture's). The game's software path on X sends its
 * shared-memory picture itself: those updates are noted once per picture
 * size (a frame sends many parts; only the first frame is looked for). */
#define _GNU_SOURCE
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static FILE* Log(void) {
  static FILE* f = NULL;
  static int tried = 0;
  if (!tried) {
    tried = 1;
    const char* path = getenv("KELVARO_PRESENT_LOG");
    if (path) f = fopen(path, "w");
  }
  return f;
}

static void Note(const char* what, int w, int h) {
  FILE* f = Log();
  if (!f) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  fprintf(f, "%ld.%09ld %s %dx%d\n", (long)t.tv_sec, t.tv_nsec, what, w, h);
  fflush(f);
}

/* The real function behind ours (a data pointer copied into a function
 * pointer, which ISO C leaves to the platform). */
#define NEXT(name) ((name##_fn)Next(#name))
typedef void (*AnyFn)(void);
static AnyFn Next(const char* name) {
  void* p = dlsym(RTLD_NEXT, name);
  AnyFn f;
  memcpy(&f, &p, sizeof f);
  return f;
}

typedef void (*SDL_RenderPresent_fn)(SDL_Renderer*);
void SDL_RenderPresent(SDL_Renderer* r) {
  int w = 0, h = 0;
  SDL_Window* win = SDL_RenderGetWindow(r);
  if (win) SDL_GetWindowSize(win, &w, &h);
  NEXT(SDL_RenderPresent)(r);
  Note("present", w, h);
}

typedef int (*SDL_UpdateWindowSurface_fn)(SDL_Window*);
int SDL_UpdateWindowSurface(SDL_Window* win) {
  int w = 0, h = 0;
  SDL_GetWindowSize(win, &w, &h);
  const int rc = NEXT(SDL_UpdateWindowSurface)(win);
  Note("surface", w, h);
  return rc;
}

typedef int (*SDL_UpdateWindowSurfaceRects_fn)(SDL_Window*, const SDL_Rect*, int);
int SDL_UpdateWindowSurfaceRects(SDL_Window* win, const SDL_Rect* rects, int n) {
  int w = 0, h = 0;
  SDL_GetWindowSize(win, &w, &h);
  const int rc = NEXT(SDL_UpdateWindowSurfaceRects)(win, rects, n);
  Note("surface", w, h);
  return rc;
}

typedef int (*SDL_UpdateTexture_fn)(SDL_Texture*, const SDL_Rect*, const void*, int);
int SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
  int w = 0, h = 0;
  SDL_QueryTexture(t, NULL, NULL, &w, &h);
  Note("upload", w, h);
  return NEXT(SDL_UpdateTexture)(t, rect, pixels, pitch);
}

typedef Bool (*XShmPutImage_fn)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                                unsigned int, Bool);
Bool XShmPutImage(Display* d, Drawable to, GC gc, XImage* image, int sx, int sy, int dx, int dy,
                  unsigned int w, unsigned int h, Bool send_event) {
  static int noted_w = -1, noted_h = -1;
  const Bool rc = NEXT(XShmPutImage)(d, to, gc, image, sx, sy, dx, dy, w, h, send_event);
  if (image && (image->width != noted_w || image->height != noted_h)) {
    noted_w = image->width;
    noted_h = image->height;
    Note("surface", noted_w, noted_h);
  }
  return rc;
}

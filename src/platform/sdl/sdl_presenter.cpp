// Presentation on the SDL backend: the back buffer is converted straight into window memory.
//
// No renderer: without a GPU a renderer goes through software OpenGL, several milliseconds per
// frame. On X11 the frame is converted into our own shared-memory images (x11_shm_presenter);
// elsewhere into SDL's window surface, which is 32-bit even on a 16-bit screen, so the 16-bit
// back buffer is converted once per frame while it is written.
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/x11_shm_presenter.h"
#include "platform/surface/pixel_convert.h"

namespace platform::sdl {
namespace {

// The window surface's layout in our terms, plus the alpha bits an opaque pixel needs.
struct Target {
  PixelFormat format;
  std::uint32_t alpha = 0;
};

Target target_of(const SDL_PixelFormat* f) {
  Target t;
  t.format.bits = f->BytesPerPixel * 8;
  t.format.red_mask = f->Rmask;
  t.format.green_mask = f->Gmask;
  t.format.blue_mask = f->Bmask;
  t.alpha = f->Amask;
  return t;
}

// Refresh period of the window's display in performance-counter ticks (60 Hz when unknown).
Uint64 refresh_period(SDL_Window* window) {
  int hz = 60;
  SDL_DisplayMode mode;
  int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return SDL_GetPerformanceFrequency() / Uint64(hz);
}

// The part of a present that lands inside a client area of the given size: the source corner
// and the client rectangle it goes to.
struct Block {
  int sx = 0, sy = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// dst_rect is in screen coordinates; the client area starts at the window's position. What
// falls outside the window is cut off, as a window's clipper would.
Block clip_to_client(SDL_Window* window, const Rect& src_rect, const Rect& dst_rect, int width,
                     int height) {
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  Block b;
  b.left = dst_rect.left - wx;
  b.top = dst_rect.top - wy;
  b.right = std::min(dst_rect.right - wx, width);
  b.bottom = std::min(dst_rect.bottom - wy, height);
  b.sx = src_rect.left;
  b.sy = src_rect.top;
  if (b.left < 0) {
    b.sx -= b.left;
    b.left = 0;
  }
  if (b.top < 0) {
    b.sy -= b.top;
    b.top = 0;
  }
  return b;
}

// The other way: conversion into SDL's window surface, then SDL's upload (which waits for the
// server to copy the frame).
void present_to_window_surface(SDL_Window* window, const Surface& back, const Rect& src_rect,
                               const Rect& dst_rect) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  Block b = clip_to_client(window, src_rect, dst_rect, surface->w, surface->h);
  if (b.right <= b.left || b.bottom <= b.top) return;

  Target target = target_of(surface->format);
  if (!can_convert(back.format(), target.format)) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const int sbytes = back.format().bytes_per_pixel();
  const int dbytes = target.format.bytes_per_pixel();
  const std::uint8_t* src = back.data() + std::ptrdiff_t(b.sy) * back.pitch() + b.sx * sbytes;
  std::uint8_t* dst = static_cast<std::uint8_t*>(surface->pixels) +
                      std::ptrdiff_t(b.top) * surface->pitch + b.left * dbytes;
  convert_pixels(src, back.pitch(), back.format(), dst, surface->pitch, target.format,
                 b.width(), b.height(), target.alpha);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  SDL_Rect changed{b.left, b.top, b.width(), b.height()};
  SDL_UpdateWindowSurfaceRects(window, &changed, 1);
}

}  // namespace

// On X11 with shared memory the frame goes through our own images (x11_shm_presenter), which
// do not wait for the server; anywhere else (Wayland, no MIT-SHM, a remote display, a visual the
// converters do not know) through SDL's window surface.
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect) {
  SDL_Window* window = main_window();
  if (window == nullptr) {
    x11_shm::release();
    return kOk;
  }
  int width = 0, height = 0;
  if (x11_shm::prepare(window, back.format(), &width, &height)) {
    Block b = clip_to_client(window, src_rect, dst_rect, width, height);
    if (b.right <= b.left || b.bottom <= b.top) return kOk;
    if (x11_shm::present(back, b.sx, b.sy, b.left, b.top, b.width(), b.height())) return kOk;
  }
  present_to_window_surface(window, back, src_rect, dst_rect);
  return kOk;
}

// SDL offers no vertical-blank wait on the window surface path, so the wait ends at the next
// multiple of the display's refresh period on the performance counter: it paces presents to the
// refresh rate the way the real wait does.
void wait_vertical_blank() {
  static const Uint64 epoch = SDL_GetPerformanceCounter();
  const Uint64 period = std::max<Uint64>(1, refresh_period(main_window()));
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 next = epoch + ((now - epoch) / period + 1) * period;
  for (Uint64 t = now; t < next; t = SDL_GetPerformanceCounter()) {
    // Sleep while more than about 1.5 ms remain, then spin the rest so the end is exact.
    if ((next - t) * 2000 > freq * 3) {
      SDL_Delay(1);
    }
  }
}

}  // namespace platform::sdl

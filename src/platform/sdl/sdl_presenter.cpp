// Presentation on the SDL backend: the back buffer is converted straight into window memory.
//
// No renderer: without a GPU a renderer goes through software OpenGL, several milliseconds per
// frame. On X11 the frame is converted into our own shared-memory images (x11_shm_presenter);
// elsewhere into SDL's window surface, which is 32-bit even on a 16-bit screen, so the 16-bit
// back buffer is converted once per frame while it is written.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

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

// The part of a present that lands inside the window: the source corner, the block's size in
// game pixels, and where its top-left pixel goes in the window (window pixels).
struct Block {
  int sx = 0, sy = 0;
  int width = 0, height = 0;
  int left = 0, top = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

// dst_rect is in the engine's screen coordinates: the window's corner plus game pixels. The
// view places game pixels in the window; what falls outside the window is cut off, as a
// window's clipper would.
Block place_in_window(SDL_Window* window, const Rect& src_rect, const Rect& dst_rect,
                      int window_width, int window_height) {
  const View& view = main_view();
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  // Game pixels that lie inside both the picture and the window.
  const int limit_x = std::min(view.width, std::max(0, window_width - view.offset_x) / view.scale);
  const int limit_y = std::min(view.height, std::max(0, window_height - view.offset_y) / view.scale);
  int left = dst_rect.left - wx, top = dst_rect.top - wy;
  const int right = std::min(dst_rect.right - wx, limit_x);
  const int bottom = std::min(dst_rect.bottom - wy, limit_y);
  Block b;
  b.sx = src_rect.left;
  b.sy = src_rect.top;
  if (left < 0) {
    b.sx -= left;
    left = 0;
  }
  if (top < 0) {
    b.sy -= top;
    top = 0;
  }
  b.width = right - left;
  b.height = bottom - top;
  const Point at = view.to_window(left, top);
  b.left = at.x;
  b.top = at.y;
  return b;
}

// The other way: conversion into SDL's window surface, then SDL's upload (which waits for the
// server to copy the frame). A new surface is cleared to black first, all of it: in a fitted
// full-screen view the picture does not cover the window.
Result present_to_window_surface(SDL_Window* window, const Surface& back, const Rect& src_rect,
                                 const Rect& dst_rect) {
  static SDL_Surface* cleared = nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return kPresentFailed;
  Block b = place_in_window(window, src_rect, dst_rect, surface->w, surface->h);
  if (b.empty()) return kOk;

  Target target = target_of(surface->format);
  if (!can_convert(back.format(), target.format)) return kPresentFailed;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return kPresentFailed;
  const bool clear = surface != cleared;
  if (clear) {
    for (int y = 0; y < surface->h; ++y)
      std::memset(static_cast<std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch, 0,
                  std::size_t(surface->w) * surface->format->BytesPerPixel);
    cleared = surface;
  }
  const int scale = main_view().scale;
  const int sbytes = back.format().bytes_per_pixel();
  const int dbytes = target.format.bytes_per_pixel();
  const std::uint8_t* src = back.data() + std::ptrdiff_t(b.sy) * back.pitch() + b.sx * sbytes;
  std::uint8_t* dst = static_cast<std::uint8_t*>(surface->pixels) +
                      std::ptrdiff_t(b.top) * surface->pitch + b.left * dbytes;
  convert_pixels_scaled(src, back.pitch(), back.format(), dst, surface->pitch, target.format,
                        b.width, b.height, scale, target.alpha);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  SDL_Rect changed{b.left, b.top, b.width * scale, b.height * scale};
  if (clear) changed = {0, 0, surface->w, surface->h};
  return SDL_UpdateWindowSurfaceRects(window, &changed, 1) == 0 ? kOk : kPresentFailed;
}

}  // namespace

// On X11 with shared memory the frame goes through our own images (x11_shm_presenter), which
// do not wait for the server; anywhere else (Wayland, no MIT-SHM, a remote display, a visual the
// converters do not know) through SDL's window surface.
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect) {
  SDL_Window* window = main_window();
  if (window == nullptr) {
    x11_shm::release();
    return kPresentFailed;
  }
  int width = 0, height = 0;
  if (x11_shm::prepare(window, back.format(), &width, &height)) {
    Block b = place_in_window(window, src_rect, dst_rect, width, height);
    if (b.empty()) return kOk;
    if (x11_shm::present(back, b.sx, b.sy, b.left, b.top, b.width, b.height, main_view().scale))
      return kOk;
  }
  return present_to_window_surface(window, back, src_rect, dst_rect);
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

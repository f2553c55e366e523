// Presentation on the SDL backend: the back buffer is converted straight into the window surface.
//
// The window surface path (X shared memory on X11) is used instead of a renderer: without a GPU
// a renderer goes through software OpenGL, several milliseconds per frame. The window surface is
// 32-bit even on a 16-bit screen, so the 16-bit back buffer is converted once per frame while it
// is written into the surface.
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/present_backends.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl_presenter {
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

}  // namespace

Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect) {
  SDL_Window* window = sdl_main_window();
  if (window == nullptr) return kOk;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return kOk;

  // dst_rect is in screen coordinates; the window surface starts at the client origin. What
  // falls outside the window is cut off, as a window's clipper would.
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  int left = dst_rect.left - wx, top = dst_rect.top - wy;
  int right = std::min(dst_rect.right - wx, surface->w);
  int bottom = std::min(dst_rect.bottom - wy, surface->h);
  int sx = src_rect.left, sy = src_rect.top;
  if (left < 0) {
    sx -= left;
    left = 0;
  }
  if (top < 0) {
    sy -= top;
    top = 0;
  }
  if (right <= left || bottom <= top) return kOk;

  Target target = target_of(surface->format);
  if (!can_convert(back.format(), target.format)) return kOk;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return kOk;
  const int sbytes = back.format().bytes_per_pixel();
  const int dbytes = target.format.bytes_per_pixel();
  const std::uint8_t* src = back.data() + std::ptrdiff_t(sy) * back.pitch() + sx * sbytes;
  std::uint8_t* dst = static_cast<std::uint8_t*>(surface->pixels) +
                      std::ptrdiff_t(top) * surface->pitch + left * dbytes;
  convert_pixels(src, back.pitch(), back.format(), dst, surface->pitch, target.format,
                 right - left, bottom - top, target.alpha);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  SDL_Rect changed{left, top, right - left, bottom - top};
  SDL_UpdateWindowSurfaceRects(window, &changed, 1);
  return kOk;
}

// SDL offers no vertical-blank wait on the window surface path, so the wait ends at the next
// multiple of the display's refresh period on the performance counter: it paces presents to the
// refresh rate the way the real wait does.
void wait_vertical_blank() {
  static const Uint64 epoch = SDL_GetPerformanceCounter();
  const Uint64 period = std::max<Uint64>(1, refresh_period(sdl_main_window()));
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

}  // namespace platform::sdl_presenter

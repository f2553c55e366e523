// SDL display modes: full screen on the main window at a size the display offers.
#include <SDL.h>

#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {
namespace {

bool mode_taken = false;

// Our back buffer is converted to the window's own format when presented, so any direct-colour
// depth can be shown; what the display must offer is the size.
bool depth_supported(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

bool set_display_mode(int width, int height, int bits) {
  SDL_Window* window = main_window();
  if (!window || !depth_supported(bits) || width <= 0 || height <= 0) return false;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0) return false;
  SDL_DisplayMode wanted{};
  wanted.w = width;
  wanted.h = height;
  wanted.format = bits == 32 ? SDL_PIXELFORMAT_RGB888
                  : bits == 24 ? SDL_PIXELFORMAT_RGB24
                  : bits == 16 ? SDL_PIXELFORMAT_RGB565
                               : SDL_PIXELFORMAT_RGB555;
  SDL_DisplayMode closest{};
  if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) return false;
  if (closest.w != width || closest.h != height) return false;
  if (SDL_SetWindowDisplayMode(window, &closest) != 0) return false;
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) return false;
  mode_taken = true;
  // The mode is the picture's own size: one screen pixel per game pixel.
  set_main_view(window_view(width, height, 1));
  report_window_position();
  return true;
}

bool show_on_desktop(int width, int height) {
  SDL_Window* window = main_window();
  if (!window || width <= 0 || height <= 0) return false;
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  mode_taken = true;
  fit_main_view(width, height);
  report_window_position();
  return true;
}

void restore_display_mode() {
  if (!mode_taken) return;
  mode_taken = false;
  if (SDL_Window* window = main_window()) SDL_SetWindowFullscreen(window, 0);
  set_main_view(window_mode_view());
  report_window_position();
}

}  // namespace platform::sdl

// Pieces of the SDL backend defined outside sdl_os.cpp, which gathers them into its record.
#pragma once

#include <SDL2/SDL.h>

#include "platform/surface/surface.h"

namespace platform::sdl {

// The main window, or nullptr while there is none (sdl_os.cpp).
SDL_Window* main_window();

// Presentation (sdl_presenter.cpp).
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);
void wait_vertical_blank();

// Display modes (sdl_display_mode.cpp).
bool set_display_mode(int width, int height, int bits);
void restore_display_mode();

}  // namespace platform::sdl

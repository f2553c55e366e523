// The SDL backend's main window, for the presentation and display-mode code inside the platform.
#pragma once

#include <SDL2/SDL.h>

// The main window, or nullptr while there is none.
SDL_Window* sdl_main_window();

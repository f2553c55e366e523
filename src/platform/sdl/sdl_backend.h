// Pieces of the SDL backend defined outside sdl_os.cpp, which gathers them into its record.
#pragma once

#include <SDL2/SDL.h>

#include "platform/audio/audio_device.h"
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

// Sound device (sdl_audio.cpp): SDL audio output mixing in SDL's callback.
bool audio_open(audio::Mixer* mixer, audio::OutputFormat* got);
void audio_close();
void audio_lock();
void audio_unlock();

}  // namespace platform::sdl

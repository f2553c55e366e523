// Pieces of the SDL backend defined outside sdl_os.cpp, which gathers them into its record.
#pragma once

#include <SDL2/SDL.h>

#include "platform/audio/audio_device.h"
#include "platform/surface/surface.h"
#include "platform/view.h"

namespace platform::sdl {

// The main window, or nullptr while there is none (sdl_os.cpp).
SDL_Window* main_window();

// Turns a SIGHUP seen since the last call into a quit request in SDL's queue, as SDL itself does
// for SIGINT and SIGTERM (sdl_os.cpp). Every loop that waits for events calls it.
void pump_signals();

// Where the engine's picture lies in the main window (sdl_os.cpp): scaled by KU_SCALE in window
// mode, fitted to the desktop in a full-screen window on the desktop's own mode.
const View& main_view();
void set_main_view(const View& view);
// From now on the view fits a width x height picture into whatever size the window has (a
// full-screen window takes its size from the window manager, not at once); set_main_view ends it.
void fit_main_view(int width, int height);
// Tells the engine where the window's corner is now (a WindowMoved event): SDL sends no move when
// a window goes full screen or comes back, yet the engine places its frames from that corner.
void report_window_position();
// The view of the window as it was made (window mode at its KU_SCALE), for leaving full screen.
View window_mode_view();

// Presentation (sdl_presenter.cpp).
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);
void wait_vertical_blank();

// Display modes (sdl_display_mode.cpp).
bool set_display_mode(int width, int height, int bits);
void restore_display_mode();
bool show_on_desktop(int width, int height);

// Sound device (sdl_audio.cpp): SDL audio output mixing in SDL's callback.
bool audio_open(audio::Mixer* mixer, audio::OutputFormat* got);
void audio_close();
void audio_lock();
void audio_unlock();

}  // namespace platform::sdl

// Pieces of the headless backend defined outside headless_os.cpp, which puts them in its record.
#pragma once

#include "platform/audio/audio_device.h"
#include "platform/surface/surface.h"

namespace platform::headless {

// Presentation (headless_presenter.cpp).
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);
void wait_vertical_blank();

// Display modes (headless_display_mode.cpp).
bool set_display_mode(int width, int height, int bits);
void restore_display_mode();
bool show_on_desktop(int width, int height);

// Sound device (headless_audio.cpp): the mixer renders only when a test asks for samples.
// reset_audio puts the device back to present at 48000 Hz, closed.
bool audio_open(audio::Mixer* mixer, audio::OutputFormat* got);
void audio_close();
void audio_lock();
void audio_unlock();
void reset_audio();

}  // namespace platform::headless

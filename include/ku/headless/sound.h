// Test controls of the headless sound device: it renders only when a test asks for samples.
#pragma once

#include <vector>

namespace kuHeadless {

// Whether an audio device exists (start: yes) and the rate it plays at (start: 48000 Hz); both
// take effect at the next kuSound::Init.
void set_audio_device(bool present);
void set_audio_rate(int rate);
// Whether the engine holds the device open now, and how many times it was opened.
bool audio_open();
int audio_opens();
// Renders the next `milliseconds` (rounded down to whole frames) or `frames` frames of the
// device's output as interleaved stereo floats (full scale +-1.0); empty while it is closed.
std::vector<float> render_audio(int milliseconds);
std::vector<float> render_audio_frames(int frames);

}  // namespace kuHeadless

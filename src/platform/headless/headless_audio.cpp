// Headless sound device: the same mixer, rendered only when a test asks for samples.
#include <vector>

#include "ku/headless/sound.h"
#include "platform/audio/mixer.h"
#include "platform/headless/headless_backend.h"

namespace platform::headless {

namespace {

struct AudioState {
  bool present = true;
  int rate = 48000;
  audio::Mixer* mixer = nullptr;  // while open
  int opens = 0;
};
AudioState audio_state;

}  // namespace

bool audio_open(audio::Mixer* mixer, audio::OutputFormat* got) {
  audio_state.mixer = nullptr;
  if (!audio_state.present || !mixer) return false;
  mixer->set_output_rate(audio_state.rate);
  audio_state.mixer = mixer;
  ++audio_state.opens;
  if (got) *got = audio::OutputFormat{audio_state.rate, 2, 512};
  return true;
}

void audio_close() { audio_state.mixer = nullptr; }

// Rendering happens on the test's own thread: there is nothing to lock against.
void audio_lock() {}
void audio_unlock() {}

// Back to a present device at 48000 Hz, closed (the engine's sound reset closes its side).
void reset_audio() { audio_state = AudioState{}; }

}  // namespace platform::headless

namespace kuHeadless {

using platform::headless::audio_state;

void set_audio_device(bool present) { audio_state.present = present; }
void set_audio_rate(int rate) {
  if (rate >= 8000 && rate <= 192000) audio_state.rate = rate;
}
bool audio_open() { return audio_state.mixer != nullptr; }
int audio_opens() { return audio_state.opens; }

std::vector<float> render_audio_frames(int frames) {
  if (!audio_state.mixer || frames <= 0) return {};
  std::vector<float> samples(static_cast<size_t>(frames) * 2);
  audio_state.mixer->render(samples.data(), frames);
  return samples;
}

std::vector<float> render_audio(int milliseconds) {
  if (milliseconds <= 0) return {};
  return render_audio_frames(static_cast<int>(static_cast<long long>(milliseconds) * audio_state.rate / 1000));
}

}  // namespace kuHeadless

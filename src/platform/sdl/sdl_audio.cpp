// SDL audio output: the mixer renders each period in SDL's audio callback, on SDL's thread.
#include <SDL.h>

#include <cstring>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer.h"

namespace platform::sdl {

namespace {

// At most 512 frames a period, so a sound started by a frame step is heard within about two.
constexpr int kPeriodFrames = 512;

struct AudioOutput {
  SDL_AudioDeviceID device = 0;
  audio::Mixer* mixer = nullptr;
};
AudioOutput output;

void SDLCALL fill(void* /*user*/, Uint8* stream, int len) {
  // The device was opened for float stereo without format changes: SDL converts to whatever the
  // hardware takes, so each period is exactly the mixer's own output.
  output.mixer->render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// The rate the default output device runs at, so SDL need not resample our mix; 48000 Hz when
// the driver does not say.
int preferred_rate() {
  SDL_AudioSpec spec;
  char* name = nullptr;
  if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0) {
    SDL_free(name);
    if (spec.freq >= 8000 && spec.freq <= 192000) return spec.freq;
  }
  return 48000;
}

void close() {
  if (output.device == 0) return;
  SDL_CloseAudioDevice(output.device);
  output = AudioOutput{};
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool open(audio::Mixer* mixer, audio::OutputFormat* got) {
  close();
  if (!mixer || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // SDL's dummy driver plays into nothing at no pace: that is no device, and the game runs
  // silently as on a machine without sound.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = preferred_rate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kPeriodFrames;
  want.callback = fill;
  SDL_AudioSpec have{};
  output.mixer = mixer;
  output.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (output.device == 0) {
    output = AudioOutput{};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixer->set_output_rate(have.freq);
  if (got) *got = audio::OutputFormat{have.freq, 2, have.samples};
  SDL_PauseAudioDevice(output.device, 0);
  return true;
}

void lock() {
  if (output.device) SDL_LockAudioDevice(output.device);
}

void unlock() {
  if (output.device) SDL_UnlockAudioDevice(output.device);
}

}  // namespace

const audio::AudioDeviceOps& audio_device() {
  static const audio::AudioDeviceOps ops{
      .open = open,
      .close = close,
      .lock = lock,
      .unlock = unlock,
  };
  return ops;
}

}  // namespace platform::sdl

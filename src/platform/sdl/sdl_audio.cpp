// SDL audio output: the mixer renders each period in SDL's audio callback, on SDL's thread.
#include <SDL.h>

#include <dlfcn.h>

#include <cstring>

#include "platform/audio/mixer.h"
#include "platform/sdl/sdl_backend.h"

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

// ALSA's library prints its own errors on stderr while SDL looks for a device ("cannot find
// card '0'" on a machine without a sound card), where a program without sound says nothing. Its
// error handler is set to a silent one before SDL opens it: SDL's own loading of the library
// then finds this instance, which stays loaded.
void silent_alsa_error(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
    set(silent_alsa_error);
}

}  // namespace

void audio_close() {
  if (output.device == 0) return;
  SDL_CloseAudioDevice(output.device);
  output = AudioOutput{};
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool audio_open(audio::Mixer* mixer, audio::OutputFormat* got) {
  audio_close();
  quiet_alsa();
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

void audio_lock() {
  if (output.device) SDL_LockAudioDevice(output.device);
}

void audio_unlock() {
  if (output.device) SDL_UnlockAudioDevice(output.device);
}

}  // namespace platform::sdl

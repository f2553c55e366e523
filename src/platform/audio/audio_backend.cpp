// The sound device of the backend in use.
#include "platform/audio/audio_backend.h"

#include "platform/os.h"

namespace platform {

const audio::AudioDeviceOps& audio_device() {
  return backend() == Backend::Headless ? headless::audio_device() : sdl::audio_device();
}

}  // namespace platform

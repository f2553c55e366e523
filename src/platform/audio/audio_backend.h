// The sound device of the backend in use.
#pragma once

#include "platform/audio/audio_device.h"

namespace platform {

// The sdl or headless backend's sound device, as chosen by KU_BACKEND (see os.h).
const audio::AudioDeviceOps& audio_device();

namespace sdl {
const audio::AudioDeviceOps& audio_device();
}
namespace headless {
const audio::AudioDeviceOps& audio_device();
}

}  // namespace platform

// Sound-device contract: what a backend provides so the engine's mixer reaches the speakers.
#pragma once

namespace platform::audio {

class Mixer;  // the mixer core (mixer.h): plain C++, the same in every backend

// Format the device plays: interleaved stereo at `rate` frames per second. The mixer renders in
// this format whatever the layouts of its buffers are.
struct OutputFormat {
  int rate = 48000;
  int channels = 2;
  int buffer_frames = 512;  // frames per device period (latency)
};

// One backend's sound device. open starts the output at the device's preferred rate and from then
// on the backend has `mixer` render each period on its own schedule: the SDL backend on its audio
// thread, the headless backend only when a test asks for samples. open returns false when no
// device can be opened (none present, SDL's dummy driver); the engine then runs silently. lock and
// unlock bracket every change the engine makes while the device runs, so a period is never mixed
// from a half-changed voice; they are cheap and safe to call when nothing is open.
struct AudioDeviceOps {
  bool (*open)(Mixer* mixer, OutputFormat* got);
  void (*close)();
  void (*lock)();
  void (*unlock)();
};

}  // namespace platform::audio

// A source the mixer renders beside its sound buffers: the MIDI synthesiser.
#pragma once

namespace platform::audio {

// The mixer calls render_add once per period, from the mixing thread with the device lock held,
// to add `frames` interleaved stereo frames at `rate` Hz into `stereo` (full scale is +-1.0).
// A source that has nothing to play adds nothing.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  virtual void render_add(float* stereo, int frames, int rate) = 0;
};

}  // namespace platform::audio

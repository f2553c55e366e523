// kuSound's playback controls: play, stop, pause, frequency, volume and pan by sound number.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "sound/sound_state.h"

namespace kuSound {

namespace {

// The mix buffers a control acts on, by the mix-index convention: 0-9 that one (when the object
// has it), -2 the next round-robin one, any other negative index all of them. Nothing for a
// number not in use, or while the device is given back.
template <typename Action>
void for_chosen(int number, int mix, Action action) {
  if (!usable()) return;
  SoundObject* object = object_in_use(number);
  if (!object) return;
  if (mix >= 0) {
    if (mix < object->mix_count) action(*object, object->mix[mix]);
  } else if (mix == kNextMix) {
    action(*object, object->mix[object->next_mix]);
  } else {
    for (int j = 0; j < object->mix_count; ++j) action(*object, object->mix[j]);
  }
}

std::uint32_t clamp_frequency(std::int64_t hz) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(hz, platform::audio::kMinFrequency,
                                                             platform::audio::kMaxFrequency));
}
int clamp_volume(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, platform::audio::kVolumeSilent, 0));
}
int clamp_pan(std::int64_t p) {
  return static_cast<int>(std::clamp<std::int64_t>(p, platform::audio::kPanLeft,
                                                   platform::audio::kPanRight));
}

// Step 3 of a play: from the start; a stream restarts its data and its ring always loops.
void start_buffer(int number, SoundObject& object, MixBuffer& m, bool looping) {
  mixer().stop(m.buffer);
  mixer().set_position(m.buffer, 0);
  if (object.stream.data_size != 0) {
    ResetStream(number);
    mixer().play(m.buffer, true);
  } else {
    mixer().play(m.buffer, looping);
  }
}

void play(int number, int mix, bool looping) {
  if (!usable()) return;
  SoundObject* object = object_in_use(number);
  if (!object) return;
  if (mix >= 0) {
    if (mix >= object->mix_count) return;
    start_buffer(number, *object, object->mix[mix], looping);
    object->last_play_looped = looping ? 1 : 0;
    return;
  }
  // Round robin. 1. The next buffer.
  const int k = object->next_mix;
  // 2. A play with -2 starts an echo where one is available: every buffer back to its base
  // frequency, centre and full volume, the sweep in a random direction.
  if (object->echo_state >= 0 && mix == kNextMix) {
    for (int j = 0; j < object->mix_count; ++j) {
      MixBuffer& m = object->mix[j];
      m.frequency = object->base_frequency;
      m.pan = 0;
      m.volume = 0;
      mixer().set_frequency(m.buffer, m.frequency);
      mixer().set_pan(m.buffer, m.pan);
      mixer().set_volume(m.buffer, m.volume);
    }
    object->echo_state = 1;
    object->echo_timer = 0.0f;
    object->echo_loops = looping ? 1 : 0;
    object->echo_pan = static_cast<float>(object->mix[k].pan);
    object->echo_pan_direction = std::rand() % 2 * 2 - 1;
  }
  // 3-5.
  start_buffer(number, *object, object->mix[k], looping);
  object->next_mix = k + 1 >= object->mix_count ? 0 : k + 1;
  object->last_play_looped = looping ? 1 : 0;
}

}  // namespace

void Play(int number, int mix) { play(number, mix, false); }
void PlayLoop(int number, int mix) { play(number, mix, true); }

void Stop(int number, int mix) {
  for_chosen(number, mix, [](SoundObject&, MixBuffer& m) {
    mixer().stop(m.buffer);
    mixer().set_position(m.buffer, 0);
  });
  if (mix < 0 && usable()) {
    if (SoundObject* object = object_in_use(number); object && object->echo_state != -1)
      object->echo_state = 0;
  }
}

void Pause(int number, int mix) {
  for_chosen(number, mix, [](SoundObject& object, MixBuffer& m) {
    if (mixer().playing(m.buffer)) {
      m.paused_position = mixer().position(m.buffer);
      mixer().stop(m.buffer);
    } else {
      mixer().set_position(m.buffer, m.paused_position);
      // A stream's ring always loops: played once it would stop at the end of the ring.
      mixer().play(m.buffer, object.last_play_looped == 1 || object.stream.data_size != 0);
    }
  });
}

void AddFrequency(int number, int step, int mix) {
  for_chosen(number, mix, [step](SoundObject&, MixBuffer& m) {
    m.frequency = clamp_frequency(static_cast<std::int64_t>(m.frequency) + std::int64_t{step} * 100);
    mixer().set_frequency(m.buffer, m.frequency);
  });
}

void SetFrequency(int number, int step, int mix) {
  for_chosen(number, mix, [step](SoundObject& object, MixBuffer& m) {
    m.frequency = clamp_frequency(static_cast<std::int64_t>(object.base_frequency) + std::int64_t{step} * 100);
    mixer().set_frequency(m.buffer, m.frequency);
  });
}

void ResetFrequency(int number, int mix) {
  for_chosen(number, mix, [](SoundObject& object, MixBuffer& m) {
    m.frequency = object.base_frequency;
    mixer().set_frequency(m.buffer, m.frequency);
  });
}

void AddVolume(int number, int db, int mix) {
  for_chosen(number, mix, [db](SoundObject&, MixBuffer& m) {
    m.volume = clamp_volume(m.volume + std::int64_t{db} * 100);
    mixer().set_volume(m.buffer, m.volume);
  });
}

void SetVolume(int number, int db, int mix) {
  for_chosen(number, mix, [db](SoundObject&, MixBuffer& m) {
    m.volume = clamp_volume(std::int64_t{db} * 100);
    mixer().set_volume(m.buffer, m.volume);
  });
}

void ResetVolume(int number, int mix) { SetVolume(number, 0, mix); }

void AddPan(int number, int step, int mix) {
  for_chosen(number, mix, [step](SoundObject&, MixBuffer& m) {
    m.pan = clamp_pan(m.pan + std::int64_t{step} * 100);
    mixer().set_pan(m.buffer, m.pan);
  });
}

void SetPan(int number, int step, int mix) {
  for_chosen(number, mix, [step](SoundObject&, MixBuffer& m) {
    m.pan = clamp_pan(std::int64_t{step} * 100);
    mixer().set_pan(m.buffer, m.pan);
  });
}

void ResetPan(int number, int mix) { SetPan(number, 0, mix); }
void PanLeft(int number, int mix) { SetPan(number, -100, mix); }
void PanRight(int number, int mix) { SetPan(number, 100, mix); }

std::uint32_t GetPosition(int number) {
  // Read without the device test (a closed device's buffers are gone and read as 0).
  SoundObject* object = object_in_use(number);
  if (!object) return 0;
  return mixer().position(object->mix[0].buffer);
}

}  // namespace kuSound

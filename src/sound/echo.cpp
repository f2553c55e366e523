// kuSound's echo drivers: replays of a sound through its mix buffers, each quieter than the last.
#include "ku/system.h"
#include "sound/sound_state.h"

namespace kuSound {

namespace {

// Steps 1-3 of both drivers: an echo runs, and its interval has passed in frame time.
SoundObject* echo_due(int number, int interval_ms, int count) {
  if (!usable()) return nullptr;
  SoundObject* object = object_in_use(number);
  if (!object || object->echo_state < 1 || count < 1) return nullptr;
  object->echo_timer += kuSystem::shell.frame_time * 1000.0f;
  if (object->echo_timer < static_cast<float>(interval_ms)) return nullptr;
  object->echo_timer = 0.0f;
  return object;
}

// Steps 4-6: the next buffer at -(echo number x attenuation) dB, played through the round robin
// with -3 (which never restarts the echo).
void sound_echo(int number, SoundObject& object, int count, int attenuation_db) {
  SetVolume(number, -(object.echo_state * attenuation_db), kNextMix);
  if (object.echo_loops == 1) {
    PlayLoop(number, -3);
  } else {
    Play(number, -3);
  }
  object.echo_state += 1;
  if (object.echo_state > count) object.echo_state = 0;
}

}  // namespace

void Echo(int number, int interval_ms, int count, int attenuation_db) {
  SoundObject* object = echo_due(number, interval_ms, count);
  if (!object) return;
  sound_echo(number, *object, count, attenuation_db);
}

void EchoPan(int number, int interval_ms, int count, int attenuation_db, int sweep) {
  SoundObject* object = echo_due(number, interval_ms, count);
  if (!object) return;
  // The pan sweeps between -30 and 30 dB, turning at each end.
  object->echo_pan += object->echo_pan_direction * kuSystem::shell.frame_time * 100.0f * sweep;
  if (object->echo_pan < -30.0f) {
    object->echo_pan = -30.0f;
    object->echo_pan_direction = -object->echo_pan_direction;
  } else if (object->echo_pan > 30.0f) {
    object->echo_pan = 30.0f;
    object->echo_pan_direction = -object->echo_pan_direction;
  }
  SetPan(number, static_cast<int>(object->echo_pan), kNextMix);
  sound_echo(number, *object, count, attenuation_db);
}

}  // namespace kuSound

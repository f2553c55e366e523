// kuSound's device: start, give back and take back the output, and change the mix format.
#include <cstring>

#include "ku/system.h"
#include "platform/os.h"
#include "sound/midi_internal.h"
#include "sound/sound_state.h"

namespace kuSound {

SoundEngine sound;

platform::audio::Mixer& mixer() {
  // Never destroyed: a device left open at exit keeps rendering from it until the process ends.
  static platform::audio::Mixer* const the_mixer = new platform::audio::Mixer;
  return *the_mixer;
}

namespace {

// The device record an open went through: closing goes back through the same one, even when a
// test has switched backends in between.
const platform::audio::AudioDeviceOps* opened_with = nullptr;

}  // namespace

bool open_device(platform::audio::OutputFormat* got) {
  close_device();
  const platform::audio::AudioDeviceOps& device = platform::os().audio;
  if (!device.open || !device.open(&mixer(), got)) return false;
  opened_with = &device;
  return true;
}

void close_device() {
  if (opened_with && opened_with->close) opened_with->close();
  opened_with = nullptr;
}

SoundObject* object_in_use(int number) {
  if (number < 0 || number >= kObjects) return nullptr;
  SoundObject& object = sound.objects[number];
  return object.in_use ? &object : nullptr;
}

void drop_buffers(SoundObject& object) {
  for (MixBuffer& m : object.mix) {
    if (m.buffer == kNoBuffer) continue;
    mixer().stop(m.buffer);
    mixer().release_buffer(m.buffer);
    m.buffer = kNoBuffer;
  }
}

namespace {

void drop_beep() {
  if (sound.beep == kNoBuffer) return;
  mixer().release_buffer(sound.beep);
  sound.beep = kNoBuffer;
}

// Every buffer the device holds, the table's and the beep's, given back; handles cleared.
void drop_all_buffers() {
  for (SoundObject& object : sound.objects) drop_buffers(object);
  drop_beep();
}

}  // namespace

int Init() {
  // 1. Forget a device opened before (a second display set-up opens it anew), then open the
  // backend's default output. No device is no error: the game runs silently.
  if (sound.device_open) {
    drop_all_buffers();
    close_device();
    detail::MidiOutputClosed();
    sound.device_open = false;
  }
  // 2-3. There is no cooperative level to set; the mix format is the device's own until
  // SelectFormat.
  mixer().reset_mix_format();
  platform::audio::OutputFormat format;
  if (!open_device(&format)) {
    sound.ready = 0;
    return 0;
  }
  // 4. No buffer handles yet.
  for (SoundObject& object : sound.objects)
    for (MixBuffer& m : object.mix) m.buffer = kNoBuffer;
  // The beep's tone is made now, so an error report later allocates nothing and beeps at once.
  sound.beep = make_beep();
  sound.reloading = 0;
  sound.device_open = true;
  sound.ready = 1;
  // The music plays into the same output from now on.
  detail::MidiOutputOpened(format.rate);
  return 1;
}

void ClearTable() {
  for (SoundObject& object : sound.objects) {
    drop_buffers(object);
    object = SoundObject{};
  }
}

void Release() {
  if (!sound.ready) return;
  // The names and settings stay for Restore; only the buffers and the device go.
  drop_all_buffers();
  if (sound.device_open) {
    close_device();
    detail::MidiOutputClosed();
  }
  sound.device_open = false;
}

void reload_table() {
  sound.reloading = 1;
  for (int number = 0; number < kObjects; ++number) {
    SoundObject& object = sound.objects[number];
    if (!object.in_use) continue;
    sound.current_slot = number;
    if (object.stream.data_size != 0) {
      // A stream reads its own pack: it becomes the current one.
      copy_bounded(sound.pack_path, kPackPathBuffer, object.stream.pack_path);
      LoadStream(object.name,
                 static_cast<int>(object.stream.loop_position - object.stream.start));
    } else if (object.from_pack) {
      LoadPack(object.name, object.mix_count);
    } else {
      LoadObject(object.name, object.mix_count);
    }
  }
  sound.reloading = 0;
}

void Restore() {
  if (!sound.ready) return;
  Init();
  reload_table();
}

int SelectFormat(int channels, int rate, int bits) {
  // 1. Without a device there is nothing to change.
  if (!usable()) return 1;
  // 2. Every buffer goes; the objects keep their numbers and settings.
  for (SoundObject& object : sound.objects)
    if (object.in_use) drop_buffers(object);
  // 3. Rate codes.
  switch (rate) {
    case 8: rate = 8000; break;
    case 11: rate = 11025; break;
    case 22: rate = 22050; break;
    case 44: rate = 44100; break;
    default: break;
  }
  // 4. The mix takes the PCM format: block align = channels x (bits / 8), average bytes per
  // second = block align x rate.
  platform::audio::PcmFormat format{channels, rate, bits};
  if (!mixer().set_mix_format(format)) {
    return kuSystem::Error("kuSound::SelectFormat", "再生フォーマットを変更できません", 0);
  }
  // 5. Reload as Restore does, without opening the device again.
  reload_table();
  return 1;
}

void Reset() {
  drop_all_buffers();
  close_device();
  detail::MidiOutputClosed();
  mixer().reset_mix_format();
  sound = SoundEngine{};
}

}  // namespace kuSound

// kuSound's system sounds: the beep, and a WAV file played to its end with the device given up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/os.h"
#include "sound/sound_state.h"

namespace kuSound {

namespace {

// The beep: 120 ms of 880 Hz at -12 dB, faded in and out over 5 ms so it starts and ends
// without a click.
constexpr int kBeepRate = 22050;
constexpr int kBeepFrames = kBeepRate * 120 / 1000;
constexpr int kBeepFade = kBeepRate * 5 / 1000;
constexpr double kBeepHz = 880.0;
constexpr double kBeepLevel = 0.25;

}  // namespace

BufferId make_beep() {
  BufferId buffer = mixer().create_buffer({1, kBeepRate, 16}, kBeepFrames * 2);
  if (buffer == kNoBuffer) return buffer;
  std::vector<std::uint8_t> bytes(kBeepFrames * 2);
  for (int i = 0; i < kBeepFrames; ++i) {
    double fade = std::min({1.0, static_cast<double>(i) / kBeepFade,
                            static_cast<double>(kBeepFrames - 1 - i) / kBeepFade});
    double s = kBeepLevel * fade * std::sin(2.0 * M_PI * kBeepHz * i / kBeepRate);
    auto value = static_cast<std::int16_t>(std::lround(s * 32767.0));
    bytes[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }
  write_buffer(buffer, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return buffer;
}

void Beep() {
  // Without a device the platform's own beep sounds instead.
  if (!usable()) {
    platform::os().beep();
    return;
  }
  if (sound.beep == kNoBuffer) sound.beep = make_beep();
  mixer().stop(sound.beep);
  mixer().set_position(sound.beep, 0);
  mixer().play(sound.beep, false);
}

void PlaySystem(const char* file) {
  const bool had_device = sound.ready != 0;
  Release();
  // The file plays on a device of its own opening, through the same mixer, then the device is
  // given back and the engine's table restored.
  Wave wave;
  platform::audio::PcmFormat format;
  if (ReadWave(file, &wave) == 0 && pcm_format(wave.format, &format) &&
      open_device(nullptr)) {
    mixer().reset_mix_format();
    BufferId buffer = mixer().create_buffer(format, static_cast<std::uint32_t>(wave.samples.size()));
    if (buffer != kNoBuffer) {
      write_buffer(buffer, 0, wave.samples.data(), static_cast<std::uint32_t>(wave.samples.size()));
      mixer().play(buffer, false);
      // Until the sound has ended; a device that renders nothing on its own (the headless one)
      // is waited for as long as the sound lasts, and a little more.
      const std::uint64_t frames = wave.samples.size() / format.block_align();
      const std::uint32_t limit =
          static_cast<std::uint32_t>(frames * 1000 / static_cast<std::uint64_t>(format.rate)) + 250;
      const std::uint32_t began = platform::os().clock_ms();
      while (mixer().playing(buffer) && platform::os().clock_ms() - began < limit)
        platform::os().sleep_ms(10);
      mixer().release_buffer(buffer);
    }
    close_device();
  }
  if (had_device) Restore();
}

}  // namespace kuSound

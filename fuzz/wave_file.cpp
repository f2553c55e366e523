// Fuzz harness: a WAV file beside the program read by kuSound::ReadWave and loaded as a sound
// object (kuSound::LoadObject), played through the mixer for a moment and released.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine.h"
#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::headless_engine();
  {
    std::ofstream f(dir + "fuzz.wav", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kuSound::Wave wave;
  if (kuSound::ReadWave((dir + "fuzz.wav").c_str(), &wave) == 0) {
    // The record is the 18 bytes and the extra bytes it announces; the samples are in the file.
    if (wave.format.size() < 18 ||
        wave.format.size() != 18u + (wave.format[16] | (wave.format[17] << 8)) ||
        wave.samples.size() > size)
      __builtin_trap();
  } else if (!wave.format.empty() || !wave.samples.empty()) {
    __builtin_trap();
  }
  const int n = kuSound::LoadObject("fuzz.wav", 2);
  if (n >= 0) {
    kuSound::Play(n, kuSound::kNextMix);
    kuSound::PlayLoop(n, 1);
    kuHeadless::render_audio_frames(64);
    kuSound::ReleaseObject(n);
  }
  kuHeadless::clear_message_boxes();
  return 0;
}

// Fuzz harness: kuSound::LoadStream over arbitrary pack bytes and the refills that follow. The
// first four bytes are the loop offset (little-endian), the fifth chooses a looped or a single
// play; the rest is the pack, from which S.WAV is streamed. The stream plays at the highest
// frequency, so a run of short frame steps turns its ring over many times.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine.h"
#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"
#include "ku/sound/packs.h"
#include "ku/sound/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::headless_engine();
  if (size < 5) return 0;
  const std::int32_t loop = static_cast<std::int32_t>(
      data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24));
  const std::uint8_t flags = data[4];
  {
    std::ofstream f(dir + "fuzz.pak", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data + 5), static_cast<std::streamsize>(size - 5));
  }
  kuSound::SetPack("fuzz.pak");
  const int n = kuSound::LoadStream("s.wav", loop);
  if (n >= 0) {
    kuSound::SetFrequency(n, 1000, kuSound::kAllMix);
    if (flags & 1)
      kuSound::PlayLoop(n, 0);
    else
      kuSound::Play(n, 0);
    for (int step = 0; step < 40; ++step) {
      kuSound::Streaming();
      kuHeadless::render_audio_frames(24);
      // A restart in the middle goes back to the stream's first chunk.
      if (step == 25 && (flags & 2)) kuSound::Play(n, 0);
    }
    kuSound::ReleaseObject(n);
  }
  kuHeadless::clear_message_boxes();
  return 0;
}

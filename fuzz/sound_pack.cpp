// Fuzz harness: arbitrary bytes as the current sound pack: kuSound::LoadPack's scan for two
// entries (one in each letter case, and a name no entry has), each found one played for a moment
// and released.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine.h"
#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"
#include "ku/sound/packs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::headless_engine();
  {
    std::ofstream f(dir + "fuzz.pak", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kuSound::SetPack("fuzz.pak");
  const struct {
    const char* name;
    int mix;
  } asks[] = {{"a.wav", 2}, {"B.WAV", -1}, {"NONE.WAV", 1}};
  for (const auto& ask : asks) {
    const int n = kuSound::LoadPack(ask.name, ask.mix);
    if (n < 0) continue;
    kuSound::Play(n, kuSound::kNextMix);
    kuHeadless::render_audio_frames(48);
    kuSound::ReleaseObject(n);
  }
  kuHeadless::clear_message_boxes();
  return 0;
}

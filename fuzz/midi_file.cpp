// Fuzz harness: the check a MIDI file passes before the synthesiser reads it, on arbitrary bytes,
// within the sequencer's limits and within small ones (so the limits' own paths are reached).
#include <cstddef>
#include <cstdint>

#include "platform/audio/midi_file_check.h"

namespace {

void check(const std::uint8_t* data, std::size_t size, const platform::audio::MidiFileLimits& limits) {
  const platform::audio::MidiFileCheck c = platform::audio::check_midi_file(data, size, limits);
  // A file that passes is one the sequencer can play within its limits; one that fails says why.
  if (c.ok) {
    if (c.format < 0 || c.format > 2 || c.tracks < 1 || c.tracks > limits.max_tracks ||
        c.division < 1 || c.events < static_cast<std::size_t>(c.tracks) ||
        c.events > limits.max_events || c.last_tick < 0 || c.last_tick > 0x7FFFFFFF ||
        !(c.seconds >= 0.0 && c.seconds <= limits.max_seconds) || !c.problem.empty())
      __builtin_trap();
  } else if (c.problem.empty()) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(data, size, {});
  platform::audio::MidiFileLimits small;
  small.max_bytes = 4096;
  small.max_events = 64;
  small.max_tracks = 4;
  small.max_seconds = 2.0;
  check(data, size, small);
  return 0;
}

// Checks a standard MIDI file against the limits the sequencer plays within, before the synth reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

// Limits of a song the sequencer accepts. They keep a hostile file from costing unbounded memory
// (the synthesiser's player keeps every event) or from playing for ever.
struct MidiFileLimits {
  std::size_t max_bytes = 8u << 20;
  std::size_t max_events = 1000000;
  int max_tracks = 128;  // the synthesiser's player holds at most this many tracks
  double max_seconds = 3600.0;
};

struct MidiFileCheck {
  bool ok = false;
  std::string problem;  // what is wrong, in English, when not ok
  int format = 0;
  int tracks = 0;
  int division = 0;        // ticks per quarter note
  std::size_t events = 0;  // channel, system-exclusive and meta events, end-of-track included
  std::int64_t last_tick = 0;  // tick of the latest end of track
  double seconds = 0.0;        // length of the song by its tempo map
};

// Walks every track event by event with running status, as the player will. A file passes when
// its header is sound (format 0 to 2, metrical time with a non-zero division), every track lies
// inside the file and ends with its end-of-track event, no running status comes before a status
// byte, every tempo is above 0, and the song stays within `limits`.
MidiFileCheck check_midi_file(const std::uint8_t* data, std::size_t size,
                              const MidiFileLimits& limits = {});

}  // namespace platform::audio

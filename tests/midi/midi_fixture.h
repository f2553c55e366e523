// MIDI test support: songs made from the readable sources by Debian's tools, their lengths, raw files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midi/smf_writer.h"

namespace midi_test {

// The directory (trailing '/') that holds the songs made once per test program from
// tests/midi/fixtures: band.mid (abc2midi from band.abc: piano, bass, strings, drums),
// drums.mid (csvmidi from drums.csv: guitar and drums with a tempo change).
const std::string& song_dir();

// A song's length in milliseconds as midicsv reads the file: the latest end of track, timed by
// every tempo event of the file.
double song_ms(const std::string& path);

// Writes bytes to a file.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The energy of interleaved stereo samples (sum of squares).
double energy(const std::vector<float>& samples);

}  // namespace midi_test

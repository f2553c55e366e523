// MIDI test support: songs made from the readable sources by Debian's tools, their lengths, raw files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A standard MIDI file: header (format, division) followed by one MTrk chunk per track body.
std::vector<std::uint8_t> smf(int format, int division,
                              const std::vector<std::vector<std::uint8_t>>& tracks);
// The end-of-track event with a delta of 0.
std::vector<std::uint8_t> end_of_track();
// A tempo event (microseconds per quarter note) with a delta of 0.
std::vector<std::uint8_t> tempo(std::uint32_t micros);
// A variable-length quantity.
std::vector<std::uint8_t> varlen(std::uint32_t value);
// Concatenation.
std::vector<std::uint8_t> join(const std::vector<std::vector<std::uint8_t>>& parts);

// The energy of interleaved stereo samples (sum of squares).
double energy(const std::vector<float>& samples);

}  // namespace midi_test

// Writes standard MIDI files for the tests: a header and one MTrk chunk per track body, and the
// events and quantities tracks are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace midi_test {

// Concatenation.
inline std::vector<std::uint8_t> join(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A standard MIDI file: header (format, division) followed by one MTrk chunk per track body.
inline std::vector<std::uint8_t> smf(int format, int division,
                                     const std::vector<std::vector<std::uint8_t>>& tracks) {
  auto be16 = [](int v) {
    return std::vector<std::uint8_t>{std::uint8_t(v >> 8), std::uint8_t(v)};
  };
  auto be32 = [](std::size_t v) {
    return std::vector<std::uint8_t>{std::uint8_t(v >> 24), std::uint8_t(v >> 16),
                                     std::uint8_t(v >> 8), std::uint8_t(v)};
  };
  std::vector<std::uint8_t> file = join({{'M', 'T', 'h', 'd'}, be32(6), be16(format),
                                         be16(static_cast<int>(tracks.size())), be16(division)});
  for (const auto& body : tracks) file = join({file, {'M', 'T', 'r', 'k'}, be32(body.size()), body});
  return file;
}

// The end-of-track event with a delta of 0.
inline std::vector<std::uint8_t> end_of_track() { return {0x00, 0xFF, 0x2F, 0x00}; }

// A tempo event (microseconds per quarter note) with a delta of 0.
inline std::vector<std::uint8_t> tempo(std::uint32_t micros) {
  return {0x00, 0xFF, 0x51, 0x03, std::uint8_t(micros >> 16), std::uint8_t(micros >> 8),
          std::uint8_t(micros)};
}

// A variable-length quantity.
inline std::vector<std::uint8_t> varlen(std::uint32_t value) {
  std::vector<std::uint8_t> out{std::uint8_t(value & 0x7F)};
  while (value >>= 7) out.insert(out.begin(), std::uint8_t(0x80 | (value & 0x7F)));
  return out;
}

}  // namespace midi_test

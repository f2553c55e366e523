// Files the tool writes: 24-bit BMP pictures and WAV sounds, each put in place whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ku_pack {

// A 24-bit BMP file (bottom row first, rows padded to four bytes) of width x height colours
// given as 0x00RRGGBB, top row first.
std::vector<std::uint8_t> bmp_file(int width, int height, const std::vector<std::uint32_t>& rgb);

// A WAV file of one "fmt " chunk holding the wave-format record (PCM's 18-byte record is written
// as the plain 16-byte one) and one "data" chunk holding the samples.
std::vector<std::uint8_t> wav_file(const std::vector<std::uint8_t>& format,
                                   const std::vector<std::uint8_t>& samples);

// Writes the bytes to a new file beside `path` and renames it over `path`, so that `path` holds
// either its old contents or the whole new file. False, with the reason, on failure.
bool write_whole_file(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::string* error);

}  // namespace ku_pack

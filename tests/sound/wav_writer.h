// Writes WAV files for the tests: canonical PCM files and files of other format tags with extra
// format bytes, built field by field.
#pragma once

#include <cstdint>
#include <vector>

namespace sound_test {

// Little-endian fields for building files by hand.
inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
inline void put_id(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

// 16-bit samples as bytes.
inline std::vector<std::uint8_t> pcm16(const std::vector<int>& samples) {
  std::vector<std::uint8_t> out;
  for (int s : samples) put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(s)));
  return out;
}

// A canonical PCM WAV file: "fmt " of 16 bytes, then "data" (padded to even length).
inline std::vector<std::uint8_t> wav_bytes(int channels, int rate, int bits,
                                           const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  const int align = channels * bits / 8;
  put_id(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(4 + 24 + 8 + data.size() + (data.size() & 1)));
  put_id(out, "WAVE");
  put_id(out, "fmt ");
  put32(out, 16);
  put16(out, 1);
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * align);
  put16(out, align);
  put16(out, bits);
  put_id(out, "data");
  put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
  return out;
}

// A WAV file whose "fmt " chunk carries format `tag` and `extra` bytes after its extra-size field
// (a non-PCM layout, as ADPCM writers make them).
inline std::vector<std::uint8_t> wav_bytes_tagged(int tag, int channels, int rate, int bits,
                                                  const std::vector<std::uint8_t>& extra,
                                                  const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  const int align = channels * bits / 8;
  const std::uint32_t fmt_size = static_cast<std::uint32_t>(18 + extra.size());
  put_id(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(4 + 8 + fmt_size + (fmt_size & 1) + 8 + data.size() + (data.size() & 1)));
  put_id(out, "WAVE");
  put_id(out, "fmt ");
  put32(out, fmt_size);
  put16(out, tag);
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * align);
  put16(out, align);
  put16(out, bits);
  put16(out, static_cast<std::uint32_t>(extra.size()));
  out.insert(out.end(), extra.begin(), extra.end());
  if (fmt_size & 1) out.push_back(0);
  put_id(out, "data");
  put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
  return out;
}

}  // namespace sound_test

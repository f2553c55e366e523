// The two pack layouts as the tool reads them whole: picture packs (width, height, name, 15-bit
// pixels) and sound packs (data size, name, format block, samples), told apart by which of them
// the file follows from its first byte to its last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ku_pack {

struct PictureEntry {
  std::string name;  // as stored (Shift-JIS)
  unsigned width = 0, height = 0;
  std::uint64_t pixels_at = 0;
};

struct SoundEntry {
  std::string name;                  // as stored (Shift-JIS)
  std::vector<std::uint8_t> format;  // the wave-format record: tag, channels, rate, ..., extra
  std::uint32_t data_size = 0;
  std::uint64_t samples_at = 0;
  unsigned tag() const { return format[0] | format[1] << 8; }
  unsigned channels() const { return format[2] | format[3] << 8; }
  std::uint32_t rate() const {
    return format[4] | format[5] << 8 | format[6] << 16 |
           static_cast<std::uint32_t>(format[7]) << 24;
  }
  unsigned bits() const { return format[14] | format[15] << 8; }
};

enum class Layout { Pictures, Sounds };

struct PackContents {
  Layout layout = Layout::Pictures;
  std::vector<PictureEntry> pictures;
  std::vector<SoundEntry> sounds;
};

// Reads the pack at a host path. False with one line of reason when the file cannot be read,
// follows neither layout, or follows both (an empty file does).
bool read_pack(const std::string& path, PackContents* out, std::string* error);

// The bytes [at, at + size) of the file at a host path; false when they cannot be read.
bool read_range(const std::string& path, std::uint64_t at, std::uint64_t size,
                std::vector<std::uint8_t>* out);

}  // namespace ku_pack

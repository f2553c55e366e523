// The picture-pack layout: entries of width, height, zero-terminated name and 15-bit pixels,
// back to back to the end of the file, and a reader of one entry's header that never reads past
// the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace kuDraw::pack {

// A stored name takes at most the 32 bytes of a sprite record's name, its zero included.
constexpr int kNameLimit = 32;
// The longest name a caller may ask for or a writer may store.
constexpr int kMaxName = 30;

struct EntryHeader {
  std::uint16_t width = 0, height = 0;
  std::string name;             // as stored (upper case, Shift-JIS), without its zero
  std::uint64_t start = 0;      // offset of the entry's first byte
  std::uint64_t pixels_at = 0;  // offset of its first pixel
  std::uint64_t pixel_bytes() const { return std::uint64_t{width} * height * 2; }
};

enum class Read {
  Entry,   // a whole header was read and the pixels it announces lie inside the file
  End,     // the file ends exactly here
  Broken,  // cut short, a size of 0, a name without its zero, or pixels past the end
};

// Reads the header of the entry at the file's current position, which is left at its pixels.
// `file_size` bounds every read and skip. `why` (optional) receives a reason for Broken.
Read read_entry_header(std::FILE* file, std::uint64_t file_size, EntryHeader* out,
                       const char** why = nullptr);

// Size of an open file in bytes (it is left where it was); false when it cannot be told.
bool file_size(std::FILE* file, std::uint64_t* size);

// The 15-bit value the writer stores for a colour of 8-bit channels: each channel's top five
// bits, except that a colour which is not pure black never becomes 0 (its blue is raised to 1),
// so black stays free for the transparent colour.
std::uint16_t pack_pixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

}  // namespace kuDraw::pack

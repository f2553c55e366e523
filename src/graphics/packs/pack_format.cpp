// Reading entry headers of a picture pack with every size checked against the file.
#include "graphics/packs/pack_format.h"

#include <sys/types.h>

namespace kuDraw::pack {

namespace {

bool read_u16(std::FILE* f, std::uint16_t* v) {
  unsigned char b[2];
  if (std::fread(b, 1, 2, f) != 2) return false;
  *v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  return true;
}

Read broken(const char** why, const char* reason) {
  if (why) *why = reason;
  return Read::Broken;
}

}  // namespace

bool file_size(std::FILE* file, std::uint64_t* size) {
  const off_t here = ftello(file);
  if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return false;
  const off_t end = ftello(file);
  if (fseeko(file, here, SEEK_SET) != 0 || end < 0) return false;
  *size = static_cast<std::uint64_t>(end);
  return true;
}

Read read_entry_header(std::FILE* file, std::uint64_t size, EntryHeader* out, const char** why) {
  const off_t at = ftello(file);
  if (at < 0) return broken(why, "the file cannot be read");
  out->start = static_cast<std::uint64_t>(at);
  if (out->start == size) return Read::End;
  if (!read_u16(file, &out->width) || !read_u16(file, &out->height))
    return broken(why, "the file ends inside an entry's size");
  if (out->width == 0 || out->height == 0) return broken(why, "an entry has a size of 0");
  // The name byte by byte up to its zero, never more than a record holds.
  out->name.clear();
  for (;;) {
    const int c = std::fgetc(file);
    if (c == EOF) return broken(why, "the file ends inside an entry's name");
    if (c == 0) break;
    if (static_cast<int>(out->name.size()) + 1 >= kNameLimit)
      return broken(why, "an entry's name has no end within 32 bytes");
    out->name.push_back(static_cast<char>(c));
  }
  out->pixels_at = out->start + 4 + out->name.size() + 1;
  // Announced pixels that the file does not hold end the walk before anything is skipped or
  // allocated for them.
  if (out->pixels_at > size || out->pixel_bytes() > size - out->pixels_at)
    return broken(why, "an entry's pixels run past the end of the file");
  return Read::Entry;
}

std::uint16_t pack_pixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  if (red != 0 || green != 0 || blue != 0) {
    red >>= 3;
    green >>= 3;
    blue >>= 3;
    if (red == 0 && green == 0 && blue == 0) blue = 1;
  }
  return static_cast<std::uint16_t>(((red & 31) << 10) | ((green & 31) << 5) | (blue & 31));
}

}  // namespace kuDraw::pack

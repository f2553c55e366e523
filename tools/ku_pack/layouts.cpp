// Reading a whole pack in each of the two layouts, with every size checked against the file.
#include "layouts.h"

#include <cstdio>
#include <memory>

#include "graphics/packs/pack_format.h"

namespace ku_pack {

namespace {

// Recognises a pack by walking the same file through two parsers, one for each layout, from the
// first byte to the last. read_pack opens the file, runs read_pictures, rewinds, runs read_sounds,
// and accepts the file when exactly one of them reaches the end. The layouts are read entry by
// entry, so each entry's sizes decide where the next one begins. A parser that stops leaves an
// entry number, a byte offset and a reason, and read_pack joins the two reasons when neither
// layout fits. read_range later fetches bytes at an offset such a reading found.
struct FileCloser {
  // unique_ptr calls this for a non-null handle only, so a failed fopen never reaches fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Where and why a reading in one layout stopped.
std::string at_entry(std::size_t index, std::uint64_t offset, const std::string& why) {
  // The index counts from 0 and the message from 1. Callers pass out->size(), which is the failing
  // entry's index because an entry is pushed only once it has passed.
  return "entry " + std::to_string(index + 1) + " at byte " + std::to_string(offset) + ": " + why;
}

// The picture layout: every entry whole and every pixel with bit 15 clear.
bool read_pictures(std::FILE* f, std::uint64_t size, std::vector<PictureEntry>* out,
                   std::string* why) {
  std::vector<std::uint8_t> row;
  for (;;) {
    kuDraw::pack::EntryHeader h;
    const char* reason = nullptr;
    const kuDraw::pack::Read r = kuDraw::pack::read_entry_header(f, size, &h, &reason);
    if (r == kuDraw::pack::Read::End) return true;
    if (r == kuDraw::pack::Read::Broken) {
      *why = at_entry(out->size(), h.start, reason);
      return false;
    }
    // Two bytes a pixel: a width of 3 gives a 6-byte row. Holding one row at a time keeps memory
    // small however tall the picture is.
    row.resize(std::size_t{h.width} * 2);
    for (unsigned y = 0; y < h.height; ++y) {
      if (std::fread(row.data(), 1, row.size(), f) != row.size()) {
        *why = at_entry(out->size(), h.start, "the file cannot be read");
        return false;
      }
      // Pixels are stored low byte first, so the odd offsets hold the high bytes and 0x80 there is
      // bit 15. The bytes 1F 80 make 0x801F and end the reading.
      for (std::size_t x = 1; x < row.size(); x += 2) {
        if (row[x] & 0x80) {
          *why = at_entry(out->size(), h.start, "a pixel has its top bit set");
          return false;
        }
      }
    }
    out->push_back({h.name, h.width, h.height, h.pixels_at});
  }
}

// Builds the value from single bytes, low byte first, so the host's byte order does not matter: 00
// 01 00 00 gives 256. The top byte is widened to unsigned before its shift, since a value of 128
// or more would overflow an int.
bool read_u32(std::FILE* f, std::uint32_t* v) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  *v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  return true;
}

// The sound layout: names of at most 127 bytes, a format block of 18 bytes and its extra bytes,
// samples inside the file.
bool read_sounds(std::FILE* f, std::uint64_t size, std::vector<SoundEntry>* out, std::string* why) {
  constexpr std::size_t kNameBuffer = 128;
  constexpr std::uint32_t kFormatBase = 18;
  std::uint64_t at = 0;
  for (;;) {
    if (at == size) return true;
    // `at` moves only after an entry has passed its checks, so a failure names the byte where the
    // entry starts, not the field that broke.
    const auto fail = [&](const char* reason) {
      *why = at_entry(out->size(), at, reason);
      return false;
    };
    SoundEntry e;
    if (!read_u32(f, &e.data_size)) return fail("the file ends inside an entry's data size");
    for (;;) {
      const int c = std::fgetc(f);
      if (c == EOF) return fail("the file ends inside an entry's name");
      if (c == 0) break;
      // With 127 bytes held, one more non-zero byte fails here, while a zero byte ends the name
      // before this test.
      if (e.name.size() + 1 >= kNameBuffer)
        return fail("an entry's name has no end within 128 bytes");
      e.name.push_back(static_cast<char>(c));
    }
    if (e.name.empty()) return fail("an entry has an empty name");
    std::uint32_t format_size = 0;
    if (!read_u32(f, &format_size)) return fail("the file ends inside an entry's format size");
    const std::uint64_t format_at = at + 4 + e.name.size() + 1 + 4;
    // format_at counts bytes already read, so the subtraction cannot wrap below zero. The lower
    // limit of 18 makes the fixed offsets up to 17, used below and by SoundEntry's accessors,
    // valid.
    if (format_size < kFormatBase || format_size > size - format_at)
      return fail("an entry's format block does not fit");
    e.format.resize(format_size);
    if (std::fread(e.format.data(), 1, format_size, f) != format_size)
      return fail("the file cannot be read");
    const unsigned extra = e.format[16] | e.format[17] << 8;
    // Bytes 16 and 17 count the extra bytes after the first 18. A count of 32 therefore needs a
    // block of exactly 50 bytes.
    if (format_size != kFormatBase + extra)
      return fail("an entry's format block has the wrong size");
    if (e.channels() == 0) return fail("an entry's format has no channels");
    e.samples_at = format_at + format_size;
    if (e.data_size > size - e.samples_at)
      return fail("an entry's samples run past the end of the file");
    // The next entry follows the samples directly, without padding. The samples are skipped, not
    // read; their size was compared with what is left of the file.
    at = e.samples_at + e.data_size;
    if (fseeko(f, static_cast<off_t>(at), SEEK_SET) != 0) return fail("the file cannot be read");
    out->push_back(std::move(e));
  }
}

}  // namespace

bool read_pack(const std::string& path, PackContents* out, std::string* error) {
  File f(std::fopen(path.c_str(), "rb"));
  std::uint64_t size = 0;
  if (!f || !kuDraw::pack::file_size(f.get(), &size)) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string picture_why, sound_why;
  // Both readings run even when the first succeeds, because a file that fits both must be refused.
  // The failed one may leave the entries it read before stopping in `out`, so callers must choose
  // the list by `layout`.
  const bool pictures = read_pictures(f.get(), size, &out->pictures, &picture_why);
  const bool sounds =
      fseeko(f.get(), 0, SEEK_SET) == 0 && read_sounds(f.get(), size, &out->sounds, &sound_why);
  if (pictures && sounds) {
    *error =
        path + (size == 0 ? ": the file is empty, so it cannot tell a picture pack from a "
                            "sound pack"
                          : ": reads as a picture pack and as a sound pack; cannot tell which");
    return false;
  }
  if (!pictures && !sounds) {
    *error = path + ": not a pack: as pictures, " + picture_why + "; as sounds, " + sound_why;
    return false;
  }
  out->layout = pictures ? Layout::Pictures : Layout::Sounds;
  return true;
}

// `out` is sized before the read, so `at` and `size` should come from an entry read_pack has
// checked. A size of 0 succeeds with an empty result.
bool read_range(const std::string& path, std::uint64_t at, std::uint64_t size,
                std::vector<std::uint8_t>* out) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f || fseeko(f.get(), static_cast<off_t>(at), SEEK_SET) != 0) return false;
  out->resize(size);
  return std::fread(out->data(), 1, size, f.get()) == size;
}

}  // namespace ku_pack

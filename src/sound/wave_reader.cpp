// kuSound::ReadWave: the format record and the samples of a RIFF WAVE file, checked against its size.
#include <cstdio>
#include <cstring>

#include "platform/host_path.h"
#include "sound/sound_state.h"

namespace kuSound {

std::uint16_t read_u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t read_u32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr int kBasicFormat = 16;     // the PCM part of a "fmt " chunk
constexpr int kFormatRecord = 18;    // the wave-format record with its extra-size field
constexpr int kBlockAlignField = 12; // offset of block align in the record

class RiffFile {
 public:
  explicit RiffFile(std::FILE* file) : file_(file) {
    if (std::fseek(file_, 0, SEEK_END) == 0) {
      long size = std::ftell(file_);
      size_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    }
    std::fseek(file_, 0, SEEK_SET);
  }
  ~RiffFile() { std::fclose(file_); }
  std::uint64_t size() const { return size_; }
  bool read_at(std::uint64_t offset, void* out, std::uint64_t bytes) {
    if (offset > size_ || bytes > size_ - offset) return false;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, bytes, file_) == bytes;
  }

 private:
  std::FILE* file_;
  std::uint64_t size_ = 0;
};

struct Chunk {
  std::uint64_t body = 0;    // file offset of the chunk's contents
  std::uint32_t size = 0;    // as the header says
  std::uint64_t inside = 0;  // bytes of it inside the RIFF chunk (less when it runs past)
};

// Finds the chunk `id` among the chunks from `first` to `end`. Every chunk passed on the way
// must lie wholly inside; the one found may run past `end` (the caller decides).
bool find_chunk(RiffFile& riff, std::uint64_t first, std::uint64_t end, const char* id,
                Chunk* out) {
  std::uint64_t at = first;
  while (at + 8 <= end) {
    std::uint8_t header[8];
    if (!riff.read_at(at, header, 8)) return false;
    std::uint32_t size = read_u32(header + 4);
    std::uint64_t body = at + 8;
    std::uint64_t inside = end - body;
    if (std::memcmp(header, id, 4) == 0) {
      *out = Chunk{body, size, size < inside ? size : inside};
      return true;
    }
    if (size > inside) return false;
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
  }
  return false;
}

bool read_wave(RiffFile& riff, Wave* out) {
  // 1. The first chunk is "RIFF" with the form type "WAVE". Its size may be more than the file
  // holds (writers that stream leave a placeholder): the chunks end with the file then.
  std::uint8_t head[12];
  if (!riff.read_at(0, head, 12)) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
  std::uint64_t end = 8 + static_cast<std::uint64_t>(read_u32(head + 4));
  if (end > riff.size()) end = riff.size();

  // 2. "fmt " of at least 16 bytes, wholly inside; a non-PCM format carries an extra size.
  Chunk fmt;
  if (!find_chunk(riff, 12, end, "fmt ", &fmt)) return false;
  if (fmt.size < kBasicFormat || fmt.inside < fmt.size) return false;
  std::uint8_t basic[kBasicFormat];
  if (!riff.read_at(fmt.body, basic, kBasicFormat)) return false;
  std::uint16_t extra = 0;
  if (read_u16(basic) != kFormatPcm) {
    std::uint8_t field[2];
    if (fmt.size < kFormatRecord || !riff.read_at(fmt.body + kBasicFormat, field, 2)) return false;
    extra = read_u16(field);
    // The extra bytes must be inside the chunk that announces them.
    if (extra > fmt.size - kFormatRecord) return false;
  }
  if (read_u16(basic + kBlockAlignField) == 0) return false;

  // 3. The record: the 16 bytes, the extra size, the extra bytes.
  out->format.assign(kFormatRecord + extra, 0);
  std::memcpy(out->format.data(), basic, kBasicFormat);
  out->format[16] = static_cast<std::uint8_t>(extra & 0xFF);
  out->format[17] = static_cast<std::uint8_t>(extra >> 8);
  if (extra && !riff.read_at(fmt.body + kFormatRecord, out->format.data() + kFormatRecord, extra))
    return false;

  // 4-5. "data", searched from the first chunk again. A "data" chunk that runs past the end of
  // the file is the last one: it gives the whole sample frames that are there, never more than
  // the file holds.
  Chunk data;
  if (!find_chunk(riff, 12, end, "data", &data)) return false;
  std::uint64_t bytes = data.size;
  if (data.inside < data.size) {
    const std::uint16_t align = read_u16(basic + kBlockAlignField);
    bytes = data.inside - data.inside % align;
  }
  out->samples.resize(bytes);
  return bytes == 0 || riff.read_at(data.body, out->samples.data(), bytes);
}

}  // namespace

int ReadWave(const char* path, Wave* out) {
  *out = Wave{};
  std::FILE* file = platform::open_file(path ? path : "", "rb");
  if (!file) return 1;
  RiffFile riff(file);
  if (!read_wave(riff, out)) {
    *out = Wave{};
    return 1;
  }
  return 0;
}

}  // namespace kuSound

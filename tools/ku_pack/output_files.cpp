// Writing BMP and WAV files for the tool's extraction, and putting files in place whole.
#include "output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ku_pack {

namespace {

// Assembles BMP and WAV files as byte vectors in memory and puts finished bytes on disk. The put
// functions append numbers low byte first, so neither host byte order nor struct padding affects
// the result. bmp_file and wav_file work out their sizes before appending anything, because the
// headers that state them come ahead of the data. write_whole_file knows nothing of either format:
// it fills a temporary file and renames it only after the write and the close have succeeded.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter tag needs its space, as in "fmt
// ".
void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> bmp_file(int width, int height, const std::vector<std::uint32_t>& rgb) {
  // Rounds up to a multiple of four: 5 pixels take 15 bytes and become 16, while 4 pixels stay at
  // 12.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t pixel_bytes = row_bytes * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out;
  out.reserve(54 + pixel_bytes);
  // File header and the 40-byte information header.
  out.push_back('B');
  out.push_back('M');
  put32(out, 54 + pixel_bytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  // A positive height tells readers that the bottom row comes first, so the row loop below must
  // count down.
  put32(out, static_cast<std::uint32_t>(height));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, pixel_bytes);
  put32(out, 2835);  // 72 dots per inch
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = rgb[static_cast<std::size_t>(y) * width + x];
      // BMP stores each pixel as blue, green, red.
      out.push_back(static_cast<std::uint8_t>(c & 0xFF));
      out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
      out.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
    }
    // Fills the row's padding with zeros, one byte for a width of 5.
    out.resize(start + row_bytes, 0);
  }
  return out;
}

std::vector<std::uint8_t> wav_file(const std::vector<std::uint8_t>& format,
                                   const std::vector<std::uint8_t>& samples) {
  // The length is tested first, which keeps the indexing in range. Only a record with no extra
  // bytes may lose its last two, the count of them.
  const bool plain_pcm = format.size() == 18 && (format[0] | format[1] << 8) == 1 &&
                         format[16] == 0 && format[17] == 0;
  const std::uint32_t format_bytes = plain_pcm ? 16 : static_cast<std::uint32_t>(format.size());
  // RIFF chunks start at even offsets. A pad byte is left out of its own chunk's size but counted
  // in the RIFF size.
  const std::uint32_t pad_format = format_bytes & 1, pad_data = samples.size() & 1;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size());
  std::vector<std::uint8_t> out;
  out.reserve(28 + format_bytes + pad_format + data_bytes + pad_data);
  put_tag(out, "RIFF");
  // Everything after these first 8 bytes: plain PCM with 5 sample bytes gives 4 + 8 + 16 + 8 + 5 +
  // 1 = 42, in a file of 50.
  put32(out, 4 + 8 + format_bytes + pad_format + 8 + data_bytes + pad_data);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, format_bytes);
  out.insert(out.end(), format.begin(), format.begin() + format_bytes);
  if (pad_format) out.push_back(0);
  put_tag(out, "data");
  put32(out, data_bytes);
  out.insert(out.end(), samples.begin(), samples.end());
  if (pad_data) out.push_back(0);
  return out;
}

bool write_whole_file(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::string* error) {
  const std::size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  // The temporary file shares the target's directory because rename cannot cross file systems.
  // "out.wav" gives "./.ku-pack-XXXXXX", and "a/out.wav" gives "a/.ku-pack-XXXXXX".
  std::string temp = dir + (dir == "." ? "/" : "") + ".ku-pack-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  std::FILE* f = fdopen(fd, "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int saved = errno;
  // fclose comes before `ok` in the condition so that the file is closed even after a short write.
  // It also flushes buffered bytes, so its failure counts as a failed write.
  ok = f && std::fclose(f) == 0 && ok;
  // Once fdopen succeeds the stream owns the descriptor, so it is closed directly only when fdopen
  // failed.
  if (!f) ::close(fd);
  if (ok) {
    // mkstemp makes the file private; a written file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), 0666 & ~mask);
    ok = std::rename(temp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    *error = path + ": cannot be written (" + std::strerror(errno ? errno : saved) + ")";
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace ku_pack

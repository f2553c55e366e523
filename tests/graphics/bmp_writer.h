// Writes small BMP files for the tests: indexed, 16-, 24- and 32-bit, bit fields, RLE4, RLE8,
// top-down rows and OS/2 headers.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace gfx_test {

struct BmpPicture {
  int width = 0, height = 0;
  int bpp = 24;
  int compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  bool top_down = false;
  bool os2 = false;     // 12-byte core header, 3-byte palette entries
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // red, green, blue for bit fields
  // Pixel values by row from the top: palette indices or raw pixel values.
  std::vector<std::vector<std::uint32_t>> rows;
};

inline void put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
  o.push_back(v & 0xFF);
  o.push_back((v >> 8) & 0xFF);
}
inline void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}

// Pixel data in file order (bottom row first unless top-down).
inline std::vector<std::uint8_t> encode_pixels(const BmpPicture& p) {
  std::vector<std::uint8_t> o;
  for (int i = 0; i < p.height; ++i) {
    const auto& row = p.rows[p.top_down ? i : p.height - 1 - i];
    if (p.compression == 1) {
      // Runs of equal indices; the middle row in absolute mode when it is long enough.
      if (i == 1 && p.width >= 3) {
        o.push_back(0);
        o.push_back(static_cast<std::uint8_t>(p.width));
        for (std::uint32_t v : row) o.push_back(static_cast<std::uint8_t>(v));
        if (p.width % 2) o.push_back(0);
      } else {
        for (int x = 0; x < p.width;) {
          int n = 1;
          while (x + n < p.width && row[x + n] == row[x]) ++n;
          o.push_back(static_cast<std::uint8_t>(n));
          o.push_back(static_cast<std::uint8_t>(row[x]));
          x += n;
        }
      }
      o.push_back(0);
      o.push_back(0);
      continue;
    }
    if (p.compression == 2) {
      // One run per pixel pair: two indices alternate in a run.
      for (int x = 0; x < p.width; x += 2) {
        const int n = x + 1 < p.width ? 2 : 1;
        const std::uint32_t second = n == 2 ? row[x + 1] : 0;
        o.push_back(static_cast<std::uint8_t>(n));
        o.push_back(static_cast<std::uint8_t>((row[x] << 4) | second));
      }
      o.push_back(0);
      o.push_back(0);
      continue;
    }
    std::vector<std::uint8_t> bytes;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::uint32_t v : row) {
      switch (p.bpp) {
        case 1:
        case 4:
        case 8:
          acc = (acc << p.bpp) | v;
          bits += p.bpp;
          if (bits == 8) {
            bytes.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            bits = 0;
          }
          break;
        case 16: put16(bytes, v); break;
        case 24:
          bytes.push_back(v & 0xFF);
          bytes.push_back((v >> 8) & 0xFF);
          bytes.push_back((v >> 16) & 0xFF);
          break;
        case 32: put32(bytes, v); break;
      }
    }
    if (bits) bytes.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
    while (bytes.size() % 4) bytes.push_back(0);
    o.insert(o.end(), bytes.begin(), bytes.end());
  }
  if (p.compression == 1 || p.compression == 2) {
    o.push_back(0);
    o.push_back(1);
  }
  return o;
}

inline std::vector<std::uint8_t> make_bmp(const BmpPicture& p) {
  const std::vector<std::uint8_t> pixels = encode_pixels(p);
  std::vector<std::uint8_t> header;
  if (p.os2) {
    put32(header, 12);
    put16(header, p.width);
    put16(header, p.height);
    put16(header, 1);
    put16(header, p.bpp);
  } else {
    put32(header, 40);
    put32(header, static_cast<std::uint32_t>(p.width));
    put32(header, static_cast<std::uint32_t>(p.top_down ? -p.height : p.height));
    put16(header, 1);
    put16(header, p.bpp);
    put32(header, p.compression);
    put32(header, static_cast<std::uint32_t>(pixels.size()));
    put32(header, 2835);
    put32(header, 2835);
    put32(header, static_cast<std::uint32_t>(p.palette.size()));
    put32(header, 0);
    for (std::uint32_t m : p.masks) put32(header, m);
  }
  for (std::uint32_t c : p.palette) {
    header.push_back(c & 0xFF);
    header.push_back((c >> 8) & 0xFF);
    header.push_back((c >> 16) & 0xFF);
    if (!p.os2) header.push_back(0);
  }
  std::vector<std::uint8_t> file = {'B', 'M'};
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(header.size());
  put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  put32(file, 0);
  put32(file, offset);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace gfx_test

// BMP encoder: 24-bit, 8-bit, RLE8 and 4-bit files with a sorted colour table.
#include "bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

namespace artgen {

namespace {

// Low byte first, as BMP fields are stored, whatever the byte order of the machine. Higher bits
// are cut off.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Rows of 8-bit indices, bottom row first, as the encoder needs them.
std::vector<std::uint8_t> rle8_encode(const std::vector<std::uint8_t>& idx, int w, int h) {
  std::vector<std::uint8_t> out;
  // The index array holds the top row first and BMP wants the bottom row first, so the rows are
  // walked backwards.
  for (int y = h - 1; y >= 0; --y) {
    const std::uint8_t* row = &idx[std::size_t(y) * w];
    int x = 0;
    while (x < w) {
      // The count has to fit one byte, so a run stops at 255 and a longer one continues as a new
      // pair.
      int run = 1;
      while (x + run < w && run < 255 && row[x + run] == row[x]) ++run;
      // One or two pixels left at the row's end also go out as a run, since a literal stretch
      // needs at least three. The row 5 5 5 5 7 becomes 04 05 01 07.
      if (run >= 3 || w - x < 3) {
        out.push_back(std::uint8_t(run));
        out.push_back(row[x]);
        x += run;
        continue;
      }
      // A literal stretch (absolute mode) until the next run of three or more.
      int lit = 0;
      // The check above ruled out a run of three at x, so at least one pixel is taken and the
      // outer loop moves on.
      while (x + lit < w && lit < 255) {
        if (x + lit + 2 < w && row[x + lit] == row[x + lit + 1] && row[x + lit] == row[x + lit + 2]) break;
        ++lit;
      }
      // After a zero byte the counts 0, 1 and 2 are escape codes, so a short stretch is written as
      // runs of one: 7 8 before 5 5 5 becomes 01 07 01 08.
      if (lit < 3) {
        for (int i = 0; i < lit; ++i) { out.push_back(1); out.push_back(row[x + i]); }
      } else {
        out.push_back(0);
        out.push_back(std::uint8_t(lit));
        for (int i = 0; i < lit; ++i) out.push_back(row[x + i]);
        // Literal stretches are padded to an even length: 1 2 3 becomes 00 03 01 02 03 00.
        if (lit & 1) out.push_back(0);
      }
      x += lit;
    }
    out.push_back(0);
    out.push_back(y == 0 ? 1 : 0);  // end of line, or end of bitmap after the top row
  }
  return out;
}

}  // namespace

// Works on a copy in which fill replaces kClear before colours are counted, so clear pixels take
// no table entry of their own. On failure it returns false with the reason in error; too many
// colours are refused before the file is opened.
bool write_bmp(const std::string& path, const Image& img, BmpEncoding enc, std::string& error, Colour fill) {
  const int w = img.width, h = img.height;
  std::vector<Colour> px(img.pixels);
  for (auto& p : px)
    if (p == kClear) p = fill;

  int bpp = 24;
  std::vector<Colour> table;
  std::vector<std::uint8_t> idx;
  if (enc != BmpEncoding::rgb24) {
    bpp = enc == BmpEncoding::indexed4 ? 4 : 8;
    table = px;
    // Sorting and dropping duplicates makes the table depend on the set of colours alone, not on
    // where they appear in the picture.
    std::sort(table.begin(), table.end());
    table.erase(std::unique(table.begin(), table.end()), table.end());
    // This limit also guarantees that an index fits its byte, or its half byte at 4 bits.
    std::size_t limit = bpp == 4 ? 16 : 256;
    if (table.size() > limit) {
      error = path + ": " + std::to_string(table.size()) + " colours do not fit a " + std::to_string(bpp) + "-bit table";
      return false;
    }
    std::map<Colour, std::uint8_t> index_of;
    for (std::size_t i = 0; i < table.size(); ++i) index_of[table[i]] = std::uint8_t(i);
    idx.reserve(px.size());
    for (auto p : px) idx.push_back(index_of[p]);
  }

  std::vector<std::uint8_t> data;
  if (enc == BmpEncoding::rle8) {
    data = rle8_encode(idx, w, h);
  } else {
    // Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words or 16
    // bytes.
    const std::size_t stride = ((std::size_t(w) * bpp + 31) / 32) * 4;
    data.assign(stride * h, 0);
    for (int y = 0; y < h; ++y) {
      std::uint8_t* row = &data[stride * (h - 1 - y)];
      for (int x = 0; x < w; ++x) {
        std::size_t i = std::size_t(y) * w + x;
        if (bpp == 24) {
          row[x * 3 + 0] = std::uint8_t(px[i]);
          row[x * 3 + 1] = std::uint8_t(px[i] >> 8);
          row[x * 3 + 2] = std::uint8_t(px[i] >> 16);
        } else if (bpp == 8) {
          row[x] = idx[i];
        } else {
          // The left pixel of a pair takes the high half of the byte. Merging with |= relies on
          // the buffer having been zeroed.
          row[x / 2] |= (x & 1) ? idx[i] : std::uint8_t(idx[i] << 4);
        }
      }
    }
  }

  // The table is empty for 24-bit files, which puts the pixels at 54; 16 colours move them to 54 +
  // 64 = 118.
  const std::uint32_t table_bytes = std::uint32_t(table.size() * 4);
  const std::uint32_t offset = 14 + 40 + table_bytes;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put32(out, offset + std::uint32_t(data.size()));
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, std::uint32_t(w));
  put32(out, std::uint32_t(h));  // positive: bottom-up rows
  put16(out, 1);
  put16(out, std::uint32_t(bpp));
  put32(out, enc == BmpEncoding::rle8 ? 1 : 0);  // BI_RGB or BI_RLE8
  put32(out, std::uint32_t(data.size()));
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  // The table holds just the colours in use, so the header must state their number; readers would
  // otherwise assume a full one.
  put32(out, std::uint32_t(table.size()));
  put32(out, 0);
  for (Colour c : table) {
    out.push_back(std::uint8_t(c));
    out.push_back(std::uint8_t(c >> 8));
    out.push_back(std::uint8_t(c >> 16));
    out.push_back(0);
  }
  out.insert(out.end(), data.begin(), data.end());

  std::ofstream f(path, std::ios::binary);
  if (!f) { error = "cannot write " + path; return false; }
  f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // Opening can succeed and the write still fail, so the stream is tested again.
  if (!f) { error = "write failed: " + path; return false; }
  return true;
}

}  // namespace artgen

// Writes the seed corpora of the fuzz harnesses from the tests' fixtures: BMP files of every kind
// the reader takes, map texts, text-pass inputs and file names.  make_seeds OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/bmp_writer.h"

namespace {

namespace fs = std::filesystem;
using gfx_test::BmpPicture;

// Makes the directory when needed and replaces a file of the same name, so a second run overwrites
// its own seeds and leaves other files alone. Binary mode keeps the bytes exact.
void write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const fs::path& dir, const std::string& name, const std::string& text) {
  write(dir, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Five pixels to a row give a byte count that is no multiple of four at every depth used here but
// 32 bits (15 bytes at 24), so BMP row padding comes into play.
BmpPicture picture(int bpp, int compression) {
  BmpPicture p;
  p.width = 5;
  p.height = 3;
  p.bpp = bpp;
  p.compression = compression;
  const std::uint32_t colors[6] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x875A2D};
  // Indices into colors. They stay indices up to 8 bits per pixel; above that each is replaced by
  // its colour.
  const std::vector<std::vector<std::uint32_t>> grid = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0},
                                                        {1, 1, 1, 5, 5}};
  p.rows = grid;
  if (bpp <= 8) {
    p.palette.assign(colors, colors + (bpp == 1 ? 2 : 6));
    // Two palette entries allow only indices 0 and 1, so the first row 0 1 2 3 4 becomes 0 1 0 1
    // 0.
    if (bpp == 1)
      for (auto& r : p.rows)
        for (auto& v : r) v %= 2;
  } else {
    // At 16 bits the top five bits of each component are packed as 5-5-5: 0x875A2D gives 16, 11
    // and 5, hence 0x4165.
    for (auto& r : p.rows)
      for (auto& v : r) v = bpp == 16 ? ((colors[v] >> 9) & 0x7C00) | ((colors[v] >> 6) & 0x3E0) |
                                            ((colors[v] >> 3) & 0x1F)
                                      : colors[v];
  }
  return p;
}

void bmp_seeds(const fs::path& dir) {
  struct Kind {
    const char* name;
    int bpp, compression;
    bool top_down = false, os2 = false;
    std::vector<std::uint32_t> masks = {};
  };
  const Kind kinds[] = {
      {"pal1", 1, 0},  {"pal4", 4, 0},   {"pal8", 8, 0},        {"rle4", 4, 2},
      {"rle8", 8, 1},  {"rgb16", 16, 0}, {"rgb24", 24, 0},      {"rgb32", 32, 0},
      {"rgb24_top_down", 24, 0, true},   {"os2_pal8", 8, 0, false, true},
      {"os2_rgb24", 24, 0, false, true},
      {"fields16_565", 16, 3, false, false, {0xF800, 0x07E0, 0x001F}},
      {"fields32_bgr", 32, 3, false, false, {0x000000FF, 0x0000FF00, 0x00FF0000}},
      {"fields32_odd", 32, 3, false, false, {0xFF000000, 0x00000FF0, 0x00FF0000}},
  };
  for (const Kind& k : kinds) {
    BmpPicture p = picture(k.bpp, k.compression);
    p.top_down = k.top_down;
    p.os2 = k.os2;
    p.masks = k.masks;
    write(dir, std::string(k.name) + ".bmp", gfx_test::make_bmp(p));
  }
}

void map_seeds(const fs::path& dir) {
  write_text(dir, "numbers", "0 1 2 3\n80 81 -5 99999\n");
  // The literal is split after \xBF because the digits of 12 would otherwise be read as part of
  // the hex escape.
  write_text(dir, "byte_order_mark", "\xEF\xBB\xBF" "12 7\r\n3\t4");
  write_text(dir, "not_a_number", "7 x 9 +3 -");
  // The last number is one past the largest 32-bit int; the other two lie far outside on either
  // side.
  write_text(dir, "beyond_int", "99999999999 -99999999999 2147483648");
}

// Text-pass inputs: 8 bytes of face, height, angle, rectangle and flags, then Shift-JIS text.
void text_seeds(const fs::path& dir, std::size_t header) {
  const std::string texts[] = {
      "Hello, world",
      "\x82\xA0\x82\xA2\x82\xA4 \x83\x5C\x83\x74\x83\x67 \x95\x5C",  // kana, "software", a 0x5C trail
      "line one\nline two\r\n\tthree",
      "\x82\xD0\x82\xE7\x82\xAA\x82\xC8\x81\x40\xB1\xB2\xB3 half-width kana",
      "\x81",  // a lead byte alone at the end
  };
  int n = 0;
  for (const std::string& t : texts) {
    // The length is passed because the header ends in a zero byte, where a plain C string would
    // stop. As text_layout decodes it: face 1, height 0x8C - 128 = 12, angle 0, left 128, top 96,
    // right 128 + 64 * 4 = 384, bottom 224, no flags. The 7-byte form has no angle, and its size
    // is 0x20 - 16 = 16.
    std::string in = header == 8 ? std::string("\x01\x8C\x80\x90\x90\x40\x20\x00", 8)
                                 : std::string("\x01\x20\x90\x90\x40\x20\x00", 7);
    in += t;
    write_text(dir, "text" + std::to_string(n++), in);
  }
}

void path_seeds(const fs::path& dir) {
  write_text(dir, "plain", "BMP\\chip.bmp");
  write_text(dir, "mixed", "bmp/Sub\\..\\CHIP.BMP");
  // Here 0x5C occurs both as a trail byte and, right after it, as a real separator.
  write_text(dir, "sjis", "\x95\x5C\\\x83\x5C\x83\x74\x83\x67.txt");
  write_text(dir, "absolute", "/tmp//x\\\\y");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  // One corpus per harness, named after it.
  bmp_seeds(out / "bmp_memory");
  bmp_seeds(out / "load_object");
  map_seeds(out / "map_file");
  // The header length must match what the harness strips before the text, 8 bytes here and 7 for
  // smooth_text, or the text would start at the wrong byte.
  text_seeds(out / "text_layout", 8);
  text_seeds(out / "smooth_text", 7);
  path_seeds(out / "host_path");
  return 0;
}

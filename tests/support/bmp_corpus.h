// The BMP corpus of the tests: one 9 x 5 picture in 22 colours written as every BMP variant the
// decoder reads, by ImageMagick where it writes the variant and by hand where it does not.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/bmp_writer.h"

namespace bmp_corpus {

// The source picture: 9 x 5 (rows of every depth need padding) in 22 colours, so that the
// palette variants need 8 bits unless told to use fewer colours.
inline constexpr int kWidth = 9, kHeight = 5;
inline const std::uint8_t kSourceColors[][3] = {
    {0, 0, 0},       {255, 255, 255}, {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
    {135, 90, 45},   {1, 2, 3},       {254, 253, 252}, {17, 34, 51},   {200, 100, 50},
    {7, 128, 249},   {99, 180, 13},   {64, 64, 64},   {33, 200, 160},  {250, 7, 120},
    {128, 0, 255},   {77, 77, 200},   {12, 250, 90},  {190, 190, 10},  {3, 60, 140},
    {222, 111, 0},   {9, 99, 199}};
inline constexpr int kSourceColorCount = sizeof kSourceColors / sizeof kSourceColors[0];

inline std::vector<std::uint8_t> read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline int run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

inline bool have_convert() { return run("convert -version") == 0; }

struct Variant {
  const char* name;
  // Either ImageMagick's options and output prefix, or a hand-built picture (make is set).
  const char* convert_options;
  const char* prefix;
  gfx_test::BmpPicture (*make)();
  // What the file's header must say, so the file really is the variant named.
  std::uint32_t info_size;
  int bit_count;
  std::uint32_t compression;
  bool top_down;
  // Bits per channel the file holds: below 8, the reader and ImageMagick may widen a channel to
  // 8 bits differently in their low bits, which hold no information; only the file's bits count.
  int file_bits[3];
};

// Hand-built pictures: palette indices (or 24-bit colours) over the source colours.
inline std::vector<std::uint32_t> source_palette(int count) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < count; ++i)
    p.push_back((kSourceColors[i][0] << 16) | (kSourceColors[i][1] << 8) | kSourceColors[i][2]);
  return p;
}
inline gfx_test::BmpPicture indexed_picture(int bpp, int compression, int colors, bool top_down) {
  gfx_test::BmpPicture p;
  p.width = kWidth;
  p.height = kHeight;
  p.bpp = bpp;
  p.compression = compression;
  p.top_down = top_down;
  p.palette = source_palette(colors);
  for (int y = 0; y < kHeight; ++y) {
    p.rows.emplace_back();
    // Runs of equal indices and changes, so the RLE coders use both.
    for (int x = 0; x < kWidth; ++x) p.rows.back().push_back(((x / 2) * 3 + y * 5) % colors);
  }
  return p;
}
inline gfx_test::BmpPicture rle4() { return indexed_picture(4, 2, 16, false); }
inline gfx_test::BmpPicture rle8_absolute() {
  return indexed_picture(8, 1, kSourceColorCount, false);
}
inline gfx_test::BmpPicture palette8_top_down() {
  return indexed_picture(8, 0, kSourceColorCount, true);
}
inline gfx_test::BmpPicture rgb24_top_down() {
  gfx_test::BmpPicture p = indexed_picture(24, 0, kSourceColorCount, true);
  const std::vector<std::uint32_t> colors = source_palette(kSourceColorCount);
  for (auto& row : p.rows)
    for (auto& v : row) v = colors[v];
  p.palette.clear();
  return p;
}
inline gfx_test::BmpPicture rgb555_plain() {
  gfx_test::BmpPicture p = rgb24_top_down();
  p.top_down = false;
  p.bpp = 16;
  for (auto& row : p.rows)
    for (auto& v : row)
      v = (((v >> 19) & 31) << 10) | (((v >> 11) & 31) << 5) | ((v >> 3) & 31);
  return p;
}

inline const Variant kVariants[] = {
    {"1-bit palette", "-colors 2 -type Palette -compress None", "BMP3", nullptr, 40, 1, 0, false,
     {8, 8, 8}},
    {"4-bit palette", "-colors 12 -type Palette -compress None", "BMP3", nullptr, 40, 4, 0, false,
     {8, 8, 8}},
    {"8-bit palette", "-type Palette -depth 8 -compress None", "BMP3", nullptr, 40, 8, 0, false,
     {8, 8, 8}},
    {"RLE8", "-type Palette -depth 8 -compress RLE", "BMP3", nullptr, 40, 8, 1, false, {8, 8, 8}},
    {"16-bit 5-6-5", "-define bmp:subtype=RGB565", "BMP", nullptr, 124, 16, 3, false, {5, 6, 5}},
    {"16-bit 5-5-5", "-define bmp:subtype=RGB555", "BMP", nullptr, 124, 16, 3, false, {5, 5, 5}},
    {"24-bit", "-type TrueColor", "BMP3", nullptr, 40, 24, 0, false, {8, 8, 8}},
    {"32-bit", "-alpha on -define bmp3:alpha=true", "BMP3", nullptr, 40, 32, 0, false, {8, 8, 8}},
    {"32-bit ARGB bit fields", "-alpha on -define bmp:subtype=ARGB8888", "BMP", nullptr, 124, 32,
     3, false, {8, 8, 8}},
    {"OS/2 8-bit palette", "-type Palette -compress None", "BMP2", nullptr, 12, 8, 0, false,
     {8, 8, 8}},
    {"OS/2 24-bit", "-type TrueColor", "BMP2", nullptr, 12, 24, 0, false, {8, 8, 8}},
    {"V4 header 24-bit", "-type TrueColor -intent Undefined", "BMP", nullptr, 108, 24, 0, false,
     {8, 8, 8}},
    {"V4 header 32-bit", "-alpha on -intent Undefined", "BMP", nullptr, 108, 32, 3, false,
     {8, 8, 8}},
    {"V5 header 24-bit", "-type TrueColor", "BMP", nullptr, 124, 24, 0, false, {8, 8, 8}},
    {"V5 header RLE8", "-type Palette", "BMP", nullptr, 124, 8, 1, false, {8, 8, 8}},
    // ImageMagick writes none of these: built by hand, read back by ImageMagick.
    {"RLE4", nullptr, nullptr, rle4, 40, 4, 2, false, {8, 8, 8}},
    {"RLE8 with absolute runs", nullptr, nullptr, rle8_absolute, 40, 8, 1, false, {8, 8, 8}},
    {"8-bit palette top-down", nullptr, nullptr, palette8_top_down, 40, 8, 0, true, {8, 8, 8}},
    {"24-bit top-down", nullptr, nullptr, rgb24_top_down, 40, 24, 0, true, {8, 8, 8}},
    {"16-bit 5-5-5 without masks", nullptr, nullptr, rgb555_plain, 40, 16, 0, false, {5, 5, 5}},
};

// The source picture as a PPM file in dir (ImageMagick's input for the variants).
inline void write_source(const std::string& dir) {
  std::vector<std::uint8_t> ppm;
  const std::string head =
      "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  ppm.assign(head.begin(), head.end());
  for (int i = 0; i < kWidth * kHeight; ++i)
    ppm.insert(ppm.end(), kSourceColors[i % kSourceColorCount],
               kSourceColors[i % kSourceColorCount] + 3);
  gfx_test::write_file(dir + "/source.ppm", ppm);
}

// Writes the variant to path (from dir's source.ppm when ImageMagick makes it); false with the
// failed command in `failure` when ImageMagick refuses.
inline bool write_variant(const Variant& v, const std::string& dir, const std::string& path,
                          std::string* failure) {
  if (v.make) {
    gfx_test::write_file(path, gfx_test::make_bmp(v.make()));
    return true;
  }
  const std::string command = "convert '" + dir + "/source.ppm' " + v.convert_options + " " +
                              v.prefix + ":'" + path + "'";
  if (run(command) == 0) return true;
  *failure = command;
  return false;
}

}  // namespace bmp_corpus

// BMP files written by ImageMagick (and by hand where it writes no such variant) decode to the
// pixels ImageMagick reads from them, each channel truncated to the surface format.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "support/pixels.h"
#include "platform/surface/bmp_reader.h"

namespace {

using platform::PixelFormat;

// The source picture: 9 x 5 (rows of every depth need padding) in 22 colours, so that the
// palette variants need 8 bits unless told to use fewer colours.
constexpr int kWidth = 9, kHeight = 5;
const std::uint8_t kSourceColors[][3] = {
    {0, 0, 0},       {255, 255, 255}, {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
    {135, 90, 45},   {1, 2, 3},       {254, 253, 252}, {17, 34, 51},   {200, 100, 50},
    {7, 128, 249},   {99, 180, 13},   {64, 64, 64},   {33, 200, 160},  {250, 7, 120},
    {128, 0, 255},   {77, 77, 200},   {12, 250, 90},  {190, 190, 10},  {3, 60, 140},
    {222, 111, 0},   {9, 99, 199}};
constexpr int kSourceColorCount = sizeof kSourceColors / sizeof kSourceColors[0];

std::vector<std::uint8_t> read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

bool have_convert() { return run("convert -version") == 0; }

// The header fields that tell the variants apart.
struct Header {
  std::uint32_t info_size = 0;
  int bit_count = 0;
  std::uint32_t compression = 0;
  bool top_down = false;
};

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

Header header_of(const std::vector<std::uint8_t>& b) {
  Header h;
  h.info_size = le(b, 14, 4);
  if (h.info_size == 12) {
    h.bit_count = static_cast<int>(le(b, 24, 2));
  } else {
    h.bit_count = static_cast<int>(le(b, 28, 2));
    h.compression = le(b, 30, 4);
    h.top_down = static_cast<std::int32_t>(le(b, 22, 4)) < 0;
  }
  return h;
}

// One surface format and the channel truncation it applies: shift right by (8 - bits), place.
struct Format {
  const char* name;
  PixelFormat format;
  int bits[3];
  int shift[3];
  std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
    const std::uint32_t c[3] = {r, g, b};
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i) v |= (c[i] >> (8 - bits[i])) << shift[i];
    return v;
  }
};
const Format kFormats[] = {
    {"5-6-5", PixelFormat::rgb565(), {5, 6, 5}, {11, 5, 0}},
    {"5-5-5", PixelFormat::rgb555(), {5, 5, 5}, {10, 5, 0}},
    {"XRGB8888", PixelFormat::xrgb8888(), {8, 8, 8}, {16, 8, 0}},
};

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
std::vector<std::uint32_t> source_palette(int count) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < count; ++i)
    p.push_back((kSourceColors[i][0] << 16) | (kSourceColors[i][1] << 8) | kSourceColors[i][2]);
  return p;
}
gfx_test::BmpPicture indexed_picture(int bpp, int compression, int colors, bool top_down) {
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
gfx_test::BmpPicture rle4() { return indexed_picture(4, 2, 16, false); }
gfx_test::BmpPicture rle8_absolute() { return indexed_picture(8, 1, kSourceColorCount, false); }
gfx_test::BmpPicture palette8_top_down() {
  return indexed_picture(8, 0, kSourceColorCount, true);
}
gfx_test::BmpPicture rgb24_top_down() {
  gfx_test::BmpPicture p = indexed_picture(24, 0, kSourceColorCount, true);
  const std::vector<std::uint32_t> colors = source_palette(kSourceColorCount);
  for (auto& row : p.rows)
    for (auto& v : row) v = colors[v];
  p.palette.clear();
  return p;
}
gfx_test::BmpPicture rgb555_plain() {
  gfx_test::BmpPicture p = rgb24_top_down();
  p.top_down = false;
  p.bpp = 16;
  for (auto& row : p.rows)
    for (auto& v : row)
      v = (((v >> 19) & 31) << 10) | (((v >> 11) & 31) << 5) | ((v >> 3) & 31);
  return p;
}

const Variant kVariants[] = {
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

class BmpFiles : public testing::Test {
 protected:
  void SetUp() override {
    if (!have_convert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    // One directory per process: ctest runs the cases of this program in parallel processes.
    dir_ = std::string(KU_BINARY_DIR) + "/test_graphics_bmp_files_" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
    write_source();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  void write_source() {
    std::vector<std::uint8_t> ppm;
    const std::string head = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) +
                             "\n255\n";
    ppm.assign(head.begin(), head.end());
    for (int i = 0; i < kWidth * kHeight; ++i)
      ppm.insert(ppm.end(), kSourceColors[i % kSourceColorCount],
                 kSourceColors[i % kSourceColorCount] + 3);
    gfx_test::write_file(dir_ + "/source.ppm", ppm);
  }

  // The variant's file, or an empty name after a failure already reported.
  std::string make_file(const Variant& v, int number) {
    const std::string path = dir_ + "/v" + std::to_string(number) + ".bmp";
    if (v.make) {
      gfx_test::write_file(path, gfx_test::make_bmp(v.make()));
    } else {
      const std::string command = "convert '" + dir_ + "/source.ppm' " + v.convert_options + " " +
                                  v.prefix + ":'" + path + "'";
      if (run(command) != 0) {
        ADD_FAILURE() << v.name << ": " << command << " failed";
        return {};
      }
    }
    return path;
  }

  // ImageMagick's reading of a file as 8-bit red, green, blue triples, top row first.
  std::optional<std::vector<std::uint8_t>> magick_rgb(const std::string& path) {
    const std::string out = path + ".rgb";
    if (run("convert '" + path + "' -depth 8 rgb:'" + out + "'") != 0) return std::nullopt;
    std::vector<std::uint8_t> rgb = read_all(out);
    if (rgb.size() != static_cast<std::size_t>(kWidth * kHeight * 3)) return std::nullopt;
    return rgb;
  }

  std::string dir_;
};

// Every pixel of s against ImageMagick's colours truncated to the format, keeping only the bits
// the file holds; reports how many differ and the first.
testing::AssertionResult matches(const platform::Surface& s, const std::vector<std::uint8_t>& rgb,
                                 const Format& f, const int file_bits[3]) {
  const std::uint32_t keep = f.pack((0xFF00 >> file_bits[0]) & 0xFF,
                                    (0xFF00 >> file_bits[1]) & 0xFF,
                                    (0xFF00 >> file_bits[2]) & 0xFF);
  int bad = 0, fx = 0, fy = 0;
  std::uint32_t got = 0, want = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* c = &rgb[(y * kWidth + x) * 3];
      const std::uint32_t w = f.pack(c[0], c[1], c[2]) & keep;
      const std::uint32_t g = test_support::get_pixel(s, x, y) & keep;
      if (g != w && bad++ == 0) {
        fx = x;
        fy = y;
        got = g;
        want = w;
      }
    }
  }
  if (bad == 0) return testing::AssertionSuccess();
  char text[160];
  std::snprintf(text, sizeof text, "%d pixels differ; first at (%d, %d): 0x%X, expected 0x%X", bad,
                fx, fy, got, want);
  return testing::AssertionFailure() << text;
}

TEST_F(BmpFiles, EveryVariantDecodesToThePixelsImageMagickReads) {
  int number = 0;
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    const std::string path = make_file(v, number++);
    if (path.empty()) continue;
    const std::vector<std::uint8_t> bytes = read_all(path);
    ASSERT_GE(bytes.size(), 34u);
    const Header h = header_of(bytes);
    EXPECT_EQ(h.info_size, v.info_size);
    EXPECT_EQ(h.bit_count, v.bit_count);
    EXPECT_EQ(h.compression, v.compression);
    EXPECT_EQ(h.top_down, v.top_down);
    const auto rgb = magick_rgb(path);
    ASSERT_TRUE(rgb) << "ImageMagick could not read " << path;
    // The picture really uses more than two colours where the variant can hold them.
    if (v.bit_count > 1) {
      std::vector<std::uint32_t> seen;
      for (std::size_t i = 0; i < rgb->size(); i += 3) {
        const std::uint32_t c = ((*rgb)[i] << 16) | ((*rgb)[i + 1] << 8) | (*rgb)[i + 2];
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      }
      EXPECT_GT(seen.size(), v.bit_count == 4 ? 8u : 16u);
    }
    for (const Format& f : kFormats) {
      for (bool from_memory : {false, true}) {
        auto s = from_memory ? platform::read_bmp_memory(bytes.data(), bytes.size(), f.format)
                             : platform::read_bmp_file(path, f.format);
        ASSERT_TRUE(s) << "in " << f.name;
        ASSERT_EQ(s->width(), kWidth);
        ASSERT_EQ(s->height(), kHeight);
        EXPECT_EQ(s->format(), f.format);
        EXPECT_TRUE(matches(*s, *rgb, f, v.file_bits))
            << "in " << f.name << (from_memory ? " from memory" : " from file");
      }
    }
  }
}

}  // namespace

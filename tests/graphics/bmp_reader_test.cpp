// BMP decoding into every surface format: indexed, RLE, 16/24/32-bit, bit fields, top-down, OS/2;
// truncated and hostile files give no surface or one of the stated size, never a read outside.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "bmp_writer.h"
#include "gfx_fixture.h"
#include "support/pixels.h"
#include "platform/surface/bmp_reader.h"

namespace {

using gfx_test::BmpPicture;
using platform::PixelFormat;

// Picture used by every variant: indices into kColors, 5 x 3 so rows need padding.
const std::vector<std::vector<std::uint32_t>> kGrid = {
    {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 1, 1, 5, 5}};
// Colours as 0xRRGGBB. Entry 5 has three different channels with low bits set, so swapped channels
// and wrong truncation both show up in it.
const std::uint32_t kColors[6] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x875A2D};

struct FormatCase {
  const char* name;
  PixelFormat format;
  // For entry 5 in 5-6-5, red 0x87 >> 3 = 16, green 0x5A >> 2 = 22 and blue 0x2D >> 3 = 5, which
  // pack to 0x82C5. In 5-5-5, green becomes 11 and the pixel 0x4165.
  std::uint32_t expected[6];  // kColors with each channel truncated to the format
};
const FormatCase kFormats[] = {
    {"565", PixelFormat::rgb565(), {0x0000, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x82C5}},
    {"555", PixelFormat::rgb555(), {0x0000, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x4165}},
    {"8888", PixelFormat::xrgb8888(), {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x875A2D}},
};

// Turns the grid of colour indices into the pixel values one file kind stores. It works on a copy,
// so kGrid stays the reference for the expected picture.
std::vector<std::vector<std::uint32_t>> map_grid(std::uint32_t (*f)(std::uint32_t)) {
  auto rows = kGrid;
  for (auto& r : rows)
    for (auto& v : r) v = f(v);
  return rows;
}

// A picture to encode together with what must come out of it. The defaults suit files that hold
// all six colours at eight bits a channel; the variants that lose something override shown or
// color5_8888.
struct Variant {
  const char* name;
  BmpPicture picture;
  // Colour index shown at each grid value (the 1-bit picture has its own two-colour palette).
  std::vector<int> shown = {0, 1, 2, 3, 4, 5};
  // What colour 5 becomes in 8888 when the file held it at 5 or 6 bits per channel.
  std::uint32_t color5_8888 = 0x875A2D;
};

// Sets up the shared 5 x 3 size and the coding. Rows, and a palette or masks where the coding
// needs them, are left for the caller to fill in.
BmpPicture bmp(int bpp, int compression = 0) {
  BmpPicture p;
  p.width = 5;
  p.height = 3;
  p.bpp = bpp;
  p.compression = compression;
  return p;
}

// Sets just the name and picture, so the defaults for the expected colours stay in force until a
// variant replaces them.
Variant variant(const char* name, const BmpPicture& p) {
  Variant v;
  v.name = name;
  v.picture = p;
  return v;
}

// Builds one entry per file coding, all derived from the same grid, so that one check can compare
// them all.
std::vector<Variant> variants() {
  const std::vector<std::uint32_t> palette(kColors, kColors + 6);
  std::vector<Variant> v;
  {
    Variant x = variant("1-bit", bmp(1));
    // Two colours are all one bit can select: even grid values show colour 5 and odd ones colour
    // 4, which is what shown repeats below.
    x.picture.palette = {kColors[5], kColors[4]};
    x.picture.rows = map_grid([](std::uint32_t g) { return g % 2; });
    x.shown = {5, 4, 5, 4, 5, 4};
    v.push_back(x);
  }
  // Both depths store the same indices; they differ in how many pixels share a byte and so in the
  // row padding.
  for (int bpp : {4, 8}) {
    Variant x = variant(bpp == 4 ? "4-bit" : "8-bit", bmp(bpp));
    x.picture.palette = palette;
    x.picture.rows = kGrid;
    v.push_back(x);
  }
  {
    // Compression 1 is run-length coding with 8-bit indices; the RLE4 variant below uses
    // compression 2 with 4-bit ones.
    Variant x = variant("RLE8", bmp(8, 1));
    x.picture.palette = palette;
    x.picture.rows = kGrid;
    v.push_back(x);
  }
  {
    Variant x = variant("RLE4", bmp(4, 2));
    x.picture.palette = palette;
    x.picture.rows = kGrid;
    v.push_back(x);
  }
  {
    Variant x = variant("OS/2 8-bit", bmp(8));
    x.picture.os2 = true;
    x.picture.palette = palette;
    x.picture.rows = kGrid;
    v.push_back(x);
  }
  {
    Variant x = variant("24-bit", bmp(24));
    x.picture.rows = map_grid([](std::uint32_t g) { return kColors[g]; });
    v.push_back(x);
    // The entry above was stored as a copy, so x can be reused. The rows stay the same and only
    // their order in the file changes, so the decoded picture must be identical.
    x.name = "24-bit top-down";
    x.picture.top_down = true;
    v.push_back(x);
  }
  {
    Variant x = variant("32-bit", bmp(32));
    x.picture.rows = map_grid([](std::uint32_t g) { return kColors[g]; });
    v.push_back(x);
  }
  {
    // Bit fields with red in the low byte: the reader must follow the masks.
    Variant x = variant("32-bit bit fields", bmp(32, 3));
    x.picture.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    x.picture.rows = map_grid([](std::uint32_t g) {
      const std::uint32_t c = kColors[g];
      // Swaps red and blue to match the masks: 0x875A2D is stored as 0x2D5A87. A reader that
      // assumed the usual order would show the two channels exchanged.
      return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
    });
    v.push_back(x);
  }
  {
    Variant x = variant("16-bit 5-5-5", bmp(16));
    x.picture.rows = map_grid([](std::uint32_t g) {
      const std::uint32_t c = kColors[g];
      // Keeps the top five bits of each channel: 0x875A2D becomes red 16, green 11, blue 5.
      return (((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31);
    });
    x.color5_8888 = 0x835A29;  // SDL widens a channel v to v * 255 / max
    v.push_back(x);
  }
  {
    Variant x = variant("16-bit 5-6-5 bit fields", bmp(16, 3));
    x.picture.masks = {0xF800, 0x07E0, 0x001F};
    x.picture.rows = map_grid([](std::uint32_t g) {
      const std::uint32_t c = kColors[g];
      // Green keeps six bits here, so it is shifted by 10 instead of 11; 0x5A becomes 22.
      return (((c >> 19) & 31) << 11) | (((c >> 10) & 63) << 5) | ((c >> 3) & 31);
    });
    // Green 22 of 63 widens to 22 * 255 / 63 = 89 = 0x59, where the 5-5-5 file gives 11 * 255 / 31
    // = 90 = 0x5A. Red and blue match that variant.
    x.color5_8888 = 0x835929;
    v.push_back(x);
  }
  return v;
}

// A scratch directory of this process, removed with the object.
struct ScratchDir {
  // One directory per process: ctest runs the cases of this program in parallel processes.
  ScratchDir()
      : path(std::string(KU_BINARY_DIR) + "/test_graphics_bmp_" + std::to_string(getpid())) {
    std::filesystem::create_directories(path);
  }
  // Runs when a failed assertion leaves the test early as well. The error_code form keeps a file
  // system error from being thrown out of the destructor.
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// Each variant is decoded from memory and from a file into three surface formats, and both routes
// must give the same picture.
TEST(BmpReader, EveryVariantDecodesToTheExpectedPixelsInEveryFormat) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path;
  int file_number = 0;
  for (const Variant& v : variants()) {
    const std::vector<std::uint8_t> bytes = gfx_test::make_bmp(v.picture);
    // A fresh number for each variant keeps one file from standing in for another if a write
    // should fail.
    const std::string path = dir + "/variant" + std::to_string(file_number++) + ".bmp";
    gfx_test::write_file(path, bytes);
    for (const FormatCase& f : kFormats) {
      for (bool from_memory : {false, true}) {
        auto s = from_memory ? platform::read_bmp_memory(bytes.data(), bytes.size(), f.format)
                             : platform::read_bmp_file(path, f.format);
        ASSERT_TRUE(s) << v.name << " " << f.name;
        EXPECT_EQ(s->width(), 5);
        EXPECT_EQ(s->height(), 3);
        EXPECT_EQ(s->format(), f.format);
        // Decoded pictures are expected in system memory, whichever route and format were used.
        EXPECT_EQ(s->placement(), platform::Placement::System);
        EXPECT_TRUE(test_support::pixels_are(*s, [&](int x, int y) {
          // Goes from position to grid value to colour index; for the 1-bit file, grid value 3
          // leads to colour 4, white.
          const int c = v.shown[kGrid[y][x]];
          // Just the 32-bit surface shows the bits a 16-bit file lost. In 16-bit surfaces the
          // widened channel truncates back to the same value: green 89 >> 2 = 22, the same as 0x5A
          // >> 2, so f.expected holds there too.
          if (c == 5 && f.format.bits == 32) return v.color5_8888;
          return f.expected[c];
        })) << v.name << " in " << f.name << (from_memory ? " from memory" : " from file");
      }
    }
  }
}

TEST(BmpReader, MissingFilesAndNoDataGiveNoSurface) {
  const ScratchDir scratch;
  EXPECT_FALSE(platform::read_bmp_file(scratch.path + "/no such file.bmp", PixelFormat::rgb565()));
  EXPECT_FALSE(platform::read_bmp_memory(nullptr, 0, PixelFormat::rgb565()));
  // A valid pointer with length 0 tests the length on its own, apart from the null pointer above.
  const std::uint8_t one = 'B';
  EXPECT_FALSE(platform::read_bmp_memory(&one, 0, PixelFormat::rgb565()));
}

// Hostile files: a small valid 5 x 3 file of one kind, then one change to it.
enum class Base { Palette1, Palette4, Palette8, Rle8, Rle4, Rgb24, Fields16, Fields32, Os2 };

// Kinds that need converted pixel values or a palette of their own set their rows in the switch.
// The others leave them empty and receive the full palette and the index grid afterwards.
std::vector<std::uint8_t> base_file(Base base) {
  const std::vector<std::uint32_t> palette(kColors, kColors + 6);
  BmpPicture p;
  switch (base) {
    case Base::Palette1:
      p = bmp(1);
      p.palette = {kColors[0], kColors[4]};
      p.rows = map_grid([](std::uint32_t g) { return g % 2; });
      break;
    case Base::Palette4: p = bmp(4); break;
    case Base::Palette8: p = bmp(8); break;
    case Base::Rle8: p = bmp(8, 1); break;
    case Base::Rle4: p = bmp(4, 2); break;
    case Base::Os2:
      p = bmp(8);
      p.os2 = true;
      break;
    case Base::Rgb24:
      p = bmp(24);
      p.rows = map_grid([](std::uint32_t g) { return kColors[g]; });
      break;
    case Base::Fields16:
      p = bmp(16, 3);
      p.masks = {0xF800, 0x07E0, 0x001F};
      // Spreads the index over the 16 bits to get distinct values; the tests on these files check
      // the surface size and not the colours.
      p.rows = map_grid([](std::uint32_t g) { return g * 0x1111; });
      break;
    case Base::Fields32:
      p = bmp(32, 3);
      p.masks = {0xFF0000, 0x00FF00, 0x0000FF};
      p.rows = map_grid([](std::uint32_t g) { return kColors[g]; });
      break;
  }
  // Empty rows mark the indexed kinds that share the six-colour palette. Setting rows in a case
  // above therefore also means setting whatever palette that kind needs.
  if (p.rows.empty()) {
    p.palette = palette;
    p.rows = kGrid;
  }
  return gfx_test::make_bmp(p);
}

// Where the fields lie in a file with the 40-byte header.
constexpr std::size_t kDataOffsetAt = 10, kInfoSizeAt = 14, kWidthAt = 18, kHeightAt = 22,
                      kBitCountAt = 28, kCompressionAt = 30, kColorsUsedAt = 46, kMasksAt = 54;
// The 12-byte OS/2 header has 16-bit width and height.
constexpr std::size_t kOs2WidthAt = 18, kOs2HeightAt = 20;

// Reads a little-endian value, so bytes 4E 00 00 00 give 78. The top byte is widened to unsigned
// first because shifting a byte of 0x80 or more by 24 would not fit a signed int. at() throws if
// the file is too short.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (std::uint32_t{b.at(at + 3)} << 24);
}

// Overwrites the given number of bytes at one position, lowest byte first.
struct Patch {
  std::size_t at;
  int bytes;
  std::uint32_t value;
};

// The cases fill this by position: name, base, patches, keep, pixels, width, height. A case that
// stops before the last two expects no surface, since they default to 0.
struct Hostile {
  const char* name;
  Base base;
  std::vector<Patch> patches = {};
  // Bytes kept from the start of the file (all when 0).
  std::size_t keep = 0;
  // Replaces everything from the pixel data offset on when not empty (run-length data).
  std::vector<std::uint8_t> pixels = {};
  // The surface expected: 0 x 0 for none.
  int width = 0, height = 0;
};

// The order of the steps matters. Replacing the pixel data needs the original data offset, so it
// comes before the patches that may falsify it; the cut comes last, so patches can address
// positions of the full file.
std::vector<std::uint8_t> hostile_file(const Hostile& h) {
  std::vector<std::uint8_t> b = base_file(h.base);
  if (!h.pixels.empty()) {
    b.resize(le32(b, kDataOffsetAt));
    b.insert(b.end(), h.pixels.begin(), h.pixels.end());
  }
  // Writes the lowest byte first: -5 as a 4-byte patch becomes FB FF FF FF. at() throws on a
  // position outside the file, so a mistyped patch can't pass unnoticed.
  for (const Patch& p : h.patches)
    for (int i = 0; i < p.bytes; ++i) b.at(p.at + i) = static_cast<std::uint8_t>(p.value >> (8 * i));
  if (h.keep) b.resize(h.keep);
  return b;
}

// RLE8 data for the 5 x 3 picture with an absolute run of n indices.
std::vector<std::uint8_t> absolute_run(int n) {
  // A zero byte followed by a count announces that many literal indices. The count must be at
  // least 3, because 0, 1 and 2 in that place are the end of line, end of picture and delta codes.
  std::vector<std::uint8_t> d = {0, static_cast<std::uint8_t>(n)};
  d.insert(d.end(), static_cast<std::size_t>(n), 1);
  // Literal runs are padded to an even number of bytes. For n = 255 one zero is added, so that the
  // closing 0, 1 is read as the end of the picture.
  if (n % 2) d.push_back(0);
  d.insert(d.end(), {0, 1});
  return d;
}

// Built once and handed out by reference, so iterators taken from separate calls belong to the
// same vector; the searches further down depend on that.
const std::vector<Hostile>& hostile_cases() {
  static const std::vector<Hostile> cases = {
      // Cut short inside the file header, the info header, the palette and the pixel data
      // (the 8-bit file: headers 0-53, palette 54-77, pixels 78-101).
      {"cut in the magic", Base::Palette8, {}, 1},
      {"cut in the file header", Base::Palette8, {}, 9},
      {"cut after the file header", Base::Palette8, {}, 14},
      {"cut in the info header size", Base::Palette8, {}, 16},
      {"cut in the info header", Base::Palette8, {}, 30},
      {"cut at the palette", Base::Palette8, {}, 54},
      {"cut in the palette", Base::Palette8, {}, 63},
      {"cut at the pixel data", Base::Palette8, {}, 78},
      {"cut in the pixel data", Base::Palette8, {}, 90},
      {"cut one byte short", Base::Palette8, {}, 101},
      {"24-bit cut in the pixel data", Base::Rgb24, {}, 80},
      {"4-bit cut in the pixel data", Base::Palette4, {}, 82},
      {"1-bit cut in the pixel data", Base::Palette1, {}, 64},
      {"RLE8 cut before its end", Base::Rle8, {}, 84},
      {"RLE4 cut before its end", Base::Rle4, {}, 84},
      {"OS/2 cut in the palette", Base::Os2, {}, 30},
      {"not a BMP", Base::Palette8, {{0, 2, 0x6568}}},
      // Sizes.
      {"width 0", Base::Palette8, {{kWidthAt, 4, 0}}},
      {"width -5", Base::Palette8, {{kWidthAt, 4, static_cast<std::uint32_t>(-5)}}},
      {"height 0", Base::Palette8, {{kHeightAt, 4, 0}}},
      {"height -3 (rows from the top)", Base::Palette8,
       {{kHeightAt, 4, static_cast<std::uint32_t>(-3)}}, 0, {}, 5, 3},
      {"height -2^31", Base::Palette8, {{kHeightAt, 4, 0x80000000u}}},
      {"width 0x7FFFFFFF", Base::Palette8, {{kWidthAt, 4, 0x7FFFFFFF}}},
      {"height 0x7FFFFFFF", Base::Palette8, {{kHeightAt, 4, 0x7FFFFFFF}}},
      {"24-bit width 0x7FFFFFFF", Base::Rgb24, {{kWidthAt, 4, 0x7FFFFFFF}}},
      {"width x height = 2^32", Base::Palette8, {{kWidthAt, 4, 0x10000}, {kHeightAt, 4, 0x10000}}},
      {"RLE8 width x height = 2^32", Base::Rle8, {{kWidthAt, 4, 0x10000}, {kHeightAt, 4, 0x10000}}},
      // A few bytes of run-length data claiming 2^28 pixels: the reader would fill them all.
      {"RLE8 16384 x 16384", Base::Rle8, {{kWidthAt, 4, 16384}, {kHeightAt, 4, 16384}}},
      {"RLE8 8193 x 8192", Base::Rle8, {{kWidthAt, 4, 8193}, {kHeightAt, 4, 8192}}},
      {"RLE8 2048 x 1024", Base::Rle8, {{kWidthAt, 4, 2048}, {kHeightAt, 4, 1024}}, 0, {}, 2048,
       1024},
      {"OS/2 65535 x 65535", Base::Os2, {{kOs2WidthAt, 2, 0xFFFF}, {kOs2HeightAt, 2, 0xFFFF}}},
      {"OS/2 width 0", Base::Os2, {{kOs2WidthAt, 2, 0}}},
      // Palettes.
      {"300 colours used", Base::Palette8, {{kColorsUsedAt, 4, 300}}, 0, {}, 5, 3},
      {"2^32-1 colours used", Base::Palette8, {{kColorsUsedAt, 4, 0xFFFFFFFF}}, 0, {}, 5, 3},
      {"200 colours used in a small file", Base::Palette8, {{kColorsUsedAt, 4, 200}}, 0, {}, 5,
       3},
      {"4-bit with 100 colours used", Base::Palette4, {{kColorsUsedAt, 4, 100}}, 0, {}, 5, 3},
      {"8-bit index past the colours used", Base::Palette8, {{kColorsUsedAt, 4, 3}}},
      {"1-bit with 1 colour used", Base::Palette1, {{kColorsUsedAt, 4, 1}}},
      // Bit counts and compressions.
      {"bit count 0", Base::Palette8, {{kBitCountAt, 2, 0}}},
      {"bit count 3", Base::Palette8, {{kBitCountAt, 2, 3}}},
      {"bit count 64", Base::Palette8, {{kBitCountAt, 2, 64}}},
      {"bit count 65535", Base::Palette8, {{kBitCountAt, 2, 0xFFFF}}},
      {"compression 99", Base::Palette8, {{kCompressionAt, 4, 99}}, 0, {}, 5, 3},
      {"compression 2^32-1", Base::Rgb24, {{kCompressionAt, 4, 0xFFFFFFFF}}, 0, {}, 5, 3},
      {"RLE8 on a 24-bit picture", Base::Rgb24, {{kCompressionAt, 4, 1}}},
      {"RLE4 on an 8-bit picture", Base::Palette8, {{kCompressionAt, 4, 2}}, 0, {}, 5, 3},
      // Run-length data that runs past the row, the picture, or never ends.
      {"RLE8 run past the row", Base::Rle8, {}, 0, {255, 1, 0, 0, 255, 2, 0, 1}, 5, 3},
      {"RLE8 runs past the picture", Base::Rle8, {}, 0,
       {255, 1, 255, 2, 255, 3, 255, 4, 255, 5, 0, 1}, 5, 3},
      {"RLE8 delta past the picture", Base::Rle8, {}, 0, {0, 2, 255, 255, 5, 1, 0, 1}, 5, 3},
      {"RLE8 absolute run past the picture", Base::Rle8, {}, 0, absolute_run(255), 5, 3},
      {"RLE8 ends of line past the top", Base::Rle8, {}, 0,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0, 1}, 5, 3},
      {"RLE8 index past the palette", Base::Rle8, {}, 0, {5, 200, 0, 1}, 5, 3},
      {"RLE8 without its end", Base::Rle8, {}, 0, {5, 1, 0, 0}},
      {"RLE8 absolute run cut short", Base::Rle8, {}, 0, {0, 200, 1, 2, 3}},
      {"RLE4 runs past the picture", Base::Rle4, {}, 0, {255, 0x12, 255, 0x34, 255, 0x56, 0, 1},
       5, 3},
      {"RLE4 absolute run past the picture", Base::Rle4, {}, 0, absolute_run(255), 5, 3},
      // Bit fields.
      {"16-bit masks of 0", Base::Fields16, {{kMasksAt, 4, 0}, {kMasksAt + 4, 4, 0},
                                             {kMasksAt + 8, 4, 0}}, 0, {}, 5, 3},
      {"16-bit overlapping masks", Base::Fields16,
       {{kMasksAt, 4, 0xFF00}, {kMasksAt + 4, 4, 0x0FF0}, {kMasksAt + 8, 4, 0x00FF}}},
      {"16-bit masks past 16 bits", Base::Fields16,
       {{kMasksAt, 4, 0xFF0000}, {kMasksAt + 4, 4, 0xFF00}, {kMasksAt + 8, 4, 0xFF}}},
      {"32-bit masks of 0", Base::Fields32, {{kMasksAt, 4, 0}, {kMasksAt + 4, 4, 0},
                                             {kMasksAt + 8, 4, 0}}, 0, {}, 5, 3},
      {"32-bit overlapping masks", Base::Fields32,
       {{kMasksAt, 4, 0xFFFF0000}, {kMasksAt + 4, 4, 0x00FFFF00}, {kMasksAt + 8, 4, 0xFFFFFFFF}}},
      {"32-bit one mask of 0", Base::Fields32, {{kMasksAt + 4, 4, 0}}},
      // Offsets and header sizes.
      {"pixel data offset past the end", Base::Palette8, {{kDataOffsetAt, 4, 0xFFFFFF00}}},
      {"pixel data offset just past the end", Base::Palette8, {{kDataOffsetAt, 4, 102}}},
      {"pixel data offset 0", Base::Rgb24, {{kDataOffsetAt, 4, 0}}, 0, {}, 5, 3},
      {"info header size 0", Base::Palette8, {{kInfoSizeAt, 4, 0}}},
      {"info header size 39", Base::Palette8, {{kInfoSizeAt, 4, 39}}},
      {"info header size 2^32-1", Base::Palette8, {{kInfoSizeAt, 4, 0xFFFFFFFF}}, 0, {}, 5, 3},
  };
  return cases;
}

// Each case runs through two depths and two sources. Where a surface is expected, just its size is
// checked, since the contents of damaged pixel data are not laid down here.
TEST(BmpReader, TruncatedAndHostileFilesGiveNoSurfaceOrOneOfTheStatedSize) {
  const ScratchDir scratch;
  for (const Hostile& h : hostile_cases()) {
    const std::vector<std::uint8_t> bytes = hostile_file(h);
    // An allocation of exactly the file's size, so that a read past its end is caught.
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    // The same name serves each case: the file is rewritten before it is read, and the directory
    // goes away with the test.
    const std::string path = scratch.path + "/hostile.bmp";
    gfx_test::write_file(path, bytes);
    // One 16-bit and one 32-bit surface format; the label built below tells them apart by the bit
    // count alone.
    for (const PixelFormat& f : {PixelFormat::rgb565(), PixelFormat::xrgb8888()}) {
      for (bool from_memory : {false, true}) {
        auto s = from_memory ? platform::read_bmp_memory(exact.get(), bytes.size(), f)
                             : platform::read_bmp_file(path, f);
        const std::string where = std::string(h.name) + (f.bits == 16 ? " in 5-6-5" : " in 8888") +
                                  (from_memory ? " from memory" : " from file");
        // A width of 0 stands for no surface at all. The message may use s because it is put
        // together only when the expectation fails, and then s holds a surface.
        if (h.width == 0) {
          EXPECT_FALSE(s) << where << " gave " << s->width() << " x " << s->height();
          continue;
        }
        // Reports and moves on instead of asserting, so one bad case doesn't hide the rest, and
        // the size checks below never touch a null surface.
        if (!s) {
          ADD_FAILURE() << where << " gave no surface";
          continue;
        }
        EXPECT_EQ(s->width(), h.width) << where;
        EXPECT_EQ(s->height(), h.height) << where;
      }
    }
  }
}

// The engine's loader reports such files as unreadable and keeps running.
class BmpLoad : public gfx_test::Gfx {};

// Takes a few of the cases by name, each broken in a different place, and follows them through
// LoadObject to the message the user would see.
TEST_F(BmpLoad, HostileFilesAreReportedAsUnreadable) {
  // Objects are loaded into an open screen, so a failure here ends the test.
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  for (const char* name : {"cut in the pixel data", "RLE8 16384 x 16384", "bit count 64",
                           "pixel data offset past the end"}) {
    // Looks the case up by its text, so renaming an entry in the table means changing the name
    // here too.
    const auto c = std::find_if(hostile_cases().begin(), hostile_cases().end(),
                                [&](const Hostile& h) { return std::string(h.name) == name; });
    // Stops before *c is used: a name that is not in the table would leave c at the end iterator.
    ASSERT_NE(c, hostile_cases().end()) << name;
    // Written with a forward slash and loaded with a backslash, so the load also depends on the
    // engine translating its path separators.
    gfx_test::write_file(dir_ + "BMP/bad.bmp", hostile_file(*c));
    // Drops the messages of the previous round; otherwise the comparison below, which wants
    // exactly one, would fail from the second name on.
    kuHeadless::clear_message_boxes();
    EXPECT_EQ(kuDraw::LoadObject("BMP\\bad.bmp", 2), 0) << name;
    EXPECT_EQ(errors(), std::vector<std::string>{"kuDraw::LoadObject : BMPファイルを読み込めません"})
        << name;
  }
  // A run-length picture whose runs overrun it still loads at its stated size.
  const auto c = std::find_if(hostile_cases().begin(), hostile_cases().end(), [](const Hostile& h) {
    return std::string(h.name) == "RLE8 runs past the picture";
  });
  gfx_test::write_file(dir_ + "BMP/overrun.bmp", hostile_file(*c));
  const int n = kuDraw::LoadObject("BMP\\overrun.bmp", 2);
  // Must be an assertion, because n indexes the sprite records next and a failed load returns 0.
  ASSERT_GE(n, 4);
  // The record keeps the size stated in the header, 5 x 3, although each run in the file claims
  // 255 pixels.
  EXPECT_EQ(kuDraw::sprites.records[n].width, 5);
  EXPECT_EQ(kuDraw::sprites.records[n].height, 3);
}

}  // namespace

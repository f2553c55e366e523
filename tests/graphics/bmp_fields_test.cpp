// Bit-field BMP files decoded from their own masks, files that claim more pixels than they hold
// refused before anything is allocated, and codings no reader here decodes refused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bmp_writer.h"
#include "support/pixels.h"
#include "platform/surface/bmp_reader.h"

namespace {

using gfx_test::put16;
using gfx_test::put32;
using platform::PixelFormat;

// A bit-field file: an info header of info_size bytes (40 puts the masks after it, 56 and more
// inside it), 16- or 32-bit pixel values by row from the top.
std::vector<std::uint8_t> fields_file(int info_size, int bpp, int compression,
                                      const std::vector<std::uint32_t>& masks,
                                      const std::vector<std::vector<std::uint32_t>>& rows) {
  const int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
  std::vector<std::uint8_t> pixels;
  for (int y = height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> line;
    for (std::uint32_t v : rows[y]) bpp == 16 ? put16(line, v) : put32(line, v);
    while (line.size() % 4) line.push_back(0);
    pixels.insert(pixels.end(), line.begin(), line.end());
  }
  std::vector<std::uint8_t> info;
  put32(info, static_cast<std::uint32_t>(info_size));
  put32(info, static_cast<std::uint32_t>(width));
  put32(info, static_cast<std::uint32_t>(height));
  put16(info, 1);
  put16(info, static_cast<std::uint32_t>(bpp));
  put32(info, static_cast<std::uint32_t>(compression));
  put32(info, static_cast<std::uint32_t>(pixels.size()));
  for (int i = 0; i < 4; ++i) put32(info, 0);  // resolution, colours used and important
  for (std::uint32_t m : masks) put32(info, m);
  if (info_size > 40) info.resize(static_cast<std::size_t>(info_size), 0);
  std::vector<std::uint8_t> file = {'B', 'M'};
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size());
  put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  put32(file, 0);
  put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

struct FieldsCase {
  const char* name;
  int info_size, bpp, compression;
  std::vector<std::uint32_t> masks;  // red, green, blue (, alpha)
  std::vector<std::uint32_t> values;  // one row of pixel values
  // The colours GDI shows for them as 0xRRGGBB: each channel v of n bits widened to v * 255 /
  // (2^n - 1), worked out by hand.
  std::vector<std::uint32_t> expected;
};

const FieldsCase kFieldsCases[] = {
    // Red in the top byte, green straddling two bytes, blue in the third: no SDL format.
    {"32-bit R ff000000 G 00000ff0 B 00ff0000", 40, 32, 3, {0xFF000000, 0x00000FF0, 0x00FF0000},
     {0x872D05A0, 0xFF0000F0, 0x00FF0000, 0xFFFFFFFF},
     {0x875A2D, 0xFF0F00, 0x0000FF, 0xFFFFFF}},
    // Ten bits a channel with a two-bit alpha, given as alpha bit fields after a 40-byte header.
    {"32-bit 10-10-10 with alpha", 40, 32, 6, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
     {0xFFF00000, 0x3FF80001, 0x21C00000 | (512u << 10) | 1023u},
     // 1023 -> 255, 512 -> 127 (127.6), 1 -> 0, 540 -> 134 (134.6)
     {0xFF0000, 0xFF7F00, 0x867FFF}},
    // Two, three and one bits in a 16-bit pixel.
    {"16-bit 2-3-1", 40, 16, 3, {0x0030, 0x000E, 0x0001}, {0xFFFB, 0x0001, 0x0024},
     // r 3, g 5, b 1 (bits above the masks ignored) -> 255, 182 (182.1), 255; r 0, g 0, b 1;
     // r 2, g 2, b 0 -> 170, 72 (72.9), 0
     {0xFFB6FF, 0x0000FF, 0xAA4800}},
    // Four bits a channel with alpha in the top bits, masks inside a V4 header.
    {"16-bit 4-4-4-4 in a V4 header", 108, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000},
     {0x8A5F, 0xF000, 0x0FFF}, {0xAA55FF, 0x000000, 0xFFFFFF}},
    // The common 8-8-8 layout with alpha, V5 header: same answer as SDL's own reader.
    {"32-bit 8-8-8-8 in a V5 header", 124, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
     {0x12875A2D, 0xFF000000}, {0x875A2D, 0x000000}},
};

std::uint32_t to_565(std::uint32_t c) {
  return (((c >> 16) & 0xFF) >> 3 << 11) | (((c >> 8) & 0xFF) >> 2 << 5) | ((c & 0xFF) >> 3);
}

TEST(BmpBitFields, FilesDecodeFromTheirOwnMasks) {
  for (const FieldsCase& c : kFieldsCases) {
    SCOPED_TRACE(c.name);
    // Two rows, the second reversed, so the row order is checked too.
    std::vector<std::uint32_t> second(c.values.rbegin(), c.values.rend());
    const auto bytes = fields_file(c.info_size, c.bpp, c.compression, c.masks, {c.values, second});
    for (const PixelFormat& f : {PixelFormat::xrgb8888(), PixelFormat::rgb565()}) {
      auto s = platform::read_bmp_memory(bytes.data(), bytes.size(), f);
      ASSERT_TRUE(s) << f.bits;
      ASSERT_EQ(s->width(), static_cast<int>(c.values.size()));
      ASSERT_EQ(s->height(), 2);
      const int w = s->width();
      EXPECT_TRUE(test_support::pixels_are(*s, [&](int x, int y) {
        const std::uint32_t want = c.expected[y == 0 ? x : w - 1 - x];
        return f.bits == 16 ? to_565(want) : want;
      })) << f.bits;
    }
  }
}

TEST(BmpBitFields, MasksThatDoNotDescribeAPixelAreRefused) {
  const struct {
    const char* name;
    int bpp;
    std::vector<std::uint32_t> masks;
  } cases[] = {
      {"red in two runs", 32, {0x0F0F0000, 0x0000FF00, 0x000000FF}},
      {"alpha overlapping red", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00800000}},
      {"blue missing", 32, {0x00FF0000, 0x0000FF00, 0}},
      {"green beyond 16 bits", 16, {0xF800, 0x1F0000, 0x001F}},
  };
  for (const auto& c : cases) {
    const auto bytes = fields_file(40, c.bpp, c.masks.size() == 4 ? 6 : 3, c.masks,
                                   {{1, 2, 3}, {4, 5, 6}});
    EXPECT_FALSE(platform::read_bmp_memory(bytes.data(), bytes.size(), PixelFormat::xrgb8888()))
        << c.name;
  }
}

// The largest single block SDL is asked for while the hooks are in place.
std::size_t largest_request = 0;
SDL_malloc_func real_malloc;
SDL_calloc_func real_calloc;
SDL_realloc_func real_realloc;
SDL_free_func real_free;

struct CountSdlAllocations {
  CountSdlAllocations() {
    SDL_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free);
    largest_request = 0;
    SDL_SetMemoryFunctions(
        [](std::size_t n) {
          largest_request = std::max(largest_request, n);
          return real_malloc(n);
        },
        [](std::size_t n, std::size_t size) {
          largest_request = std::max(largest_request, n * size);
          return real_calloc(n, size);
        },
        [](void* p, std::size_t n) {
          largest_request = std::max(largest_request, n);
          return real_realloc(p, n);
        },
        [](void* p) { real_free(p); });
  }
  ~CountSdlAllocations() { SDL_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free); }
};

TEST(BmpClaimedSize, PixelsBeyondTheFileAreRefusedBeforeAnythingIsAllocated) {
  // A 24-bit file of 9.8 KB stating 8192 x 8192: SDL alone would allocate 192 MB for it.
  gfx_test::BmpPicture p;
  p.width = 5;
  p.height = 3;
  p.rows = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
  std::vector<std::uint8_t> bytes = gfx_test::make_bmp(p);
  bytes.resize(9800, 0x5A);
  for (int i = 0; i < 4; ++i) {
    bytes[18 + i] = static_cast<std::uint8_t>(8192 >> (8 * i));
    bytes[22 + i] = static_cast<std::uint8_t>(8192 >> (8 * i));
  }
  {
    CountSdlAllocations counting;
    EXPECT_FALSE(platform::read_bmp_memory(bytes.data(), bytes.size(), PixelFormat::xrgb8888()));
  }
  EXPECT_LT(largest_request, 64u * 1024);

  // The same picture cut by one byte is refused, and whole it loads.
  auto whole = gfx_test::make_bmp(p);
  auto cut = whole;
  cut.pop_back();
  EXPECT_FALSE(platform::read_bmp_memory(cut.data(), cut.size(), PixelFormat::xrgb8888()));
  auto s = platform::read_bmp_memory(whole.data(), whole.size(), PixelFormat::xrgb8888());
  ASSERT_TRUE(s);
  EXPECT_EQ(test_support::get_pixel(*s, 4, 2), 15u);
}

// Found by the fuzzer: a 33-byte file whose 40-byte info header is cut after its size fields,
// stating 4 x 1,207,991,041 pixels: SDL read the missing fields as 0 and asked for 9.6 GB.
TEST(BmpClaimedSize, AFileCutInsideItsHeaderIsRefusedBeforeAnythingIsAllocated) {
  std::vector<std::uint8_t> bytes = {'B', 'M'};
  put32(bytes, 0x0900004A);
  put32(bytes, 0x48007B00);
  put32(bytes, 0);   // pixel data offset
  put32(bytes, 40);  // info header size
  put32(bytes, 4);
  put32(bytes, 0x48007B01);
  bytes.insert(bytes.end(), {0x00, 0x00, 0x0C, 0x00, 0x00, 0xFF, 0xFF});  // planes 0, 12 bits, ...
  bytes.resize(33);
  {
    CountSdlAllocations counting;
    EXPECT_FALSE(platform::read_bmp_memory(bytes.data(), bytes.size(), PixelFormat::xrgb8888()));
  }
  EXPECT_LT(largest_request, 64u * 1024);
}

// An OS/2 2.x info header (64 bytes) with compression 3: Huffman-coded 1-bit rows, which no
// reader here decodes; with compression 0 the same header is read.
std::vector<std::uint8_t> os2_v2_one_bit(std::uint32_t compression) {
  std::vector<std::uint8_t> info;
  put32(info, 64);
  put32(info, 8);
  put32(info, 2);
  put16(info, 1);
  put16(info, 1);
  put32(info, compression);
  info.resize(64, 0);
  for (std::uint32_t c : {0x000000u, 0xFFFFFFu}) {  // a 4-byte palette entry each
    put32(info, c);
  }
  std::vector<std::uint8_t> file = {'B', 'M'};
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size());
  put32(file, offset + 8);
  put32(file, 0);
  put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  // Bottom row 10101010, top row 01010101, each padded to 4 bytes.
  for (std::uint8_t row : {0xAA, 0x55}) file.insert(file.end(), {row, 0, 0, 0});
  return file;
}

TEST(BmpOs2, HuffmanCodedFilesAreRefusedPlainOnesRead) {
  const auto huffman = os2_v2_one_bit(3);
  EXPECT_FALSE(platform::read_bmp_memory(huffman.data(), huffman.size(), PixelFormat::xrgb8888()));
  const auto plain = os2_v2_one_bit(0);
  auto s = platform::read_bmp_memory(plain.data(), plain.size(), PixelFormat::xrgb8888());
  ASSERT_TRUE(s);
  EXPECT_TRUE(test_support::pixels_are(*s, [](int x, int y) {
    return ((x % 2 == 1) == (y == 0)) ? 0xFFFFFFu : 0u;
  }));
}

}  // namespace

// Pixel conversion of the presenter: channel placement for every pair of layouts it meets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/presenter.h"
#include "platform/surface/pixel_convert.h"

namespace {

using platform::PixelFormat;

// The values are the bits per pixel, then the red, green and blue masks. Masks apply to the pixel
// read as a number whose first byte in memory is the lowest, so kRgb24 stores blue first.
constexpr PixelFormat kRgb565 = {16, 0xF800, 0x07E0, 0x001F};
constexpr PixelFormat kRgb555 = {16, 0x7C00, 0x03E0, 0x001F};
constexpr PixelFormat kXrgb8888 = {32, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr PixelFormat kXbgr8888 = {32, 0x000000FF, 0x0000FF00, 0x00FF0000};
constexpr PixelFormat kRgb24 = {24, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr PixelFormat kBgr565 = {16, 0x001F, 0x07E0, 0xF800};

// Runs a single pixel through convert_pixels as a 1 x 1 image and returns the result as a number.
// The fill supplies the bits of the result that belong to no channel, such as the top byte of
// kXrgb8888.
std::uint32_t Convert(std::uint32_t pixel, const PixelFormat& from, const PixelFormat& to,
                      std::uint32_t fill = 0) {
  // Both buffers start zeroed and hold four bytes, the widest pixel used here, so a 16-bit or
  // 24-bit result comes back with its upper bytes zero and compares directly with the table. The
  // copies rely on little-endian order: 0xF800 lies in memory as 00 F8 00 00, and a 16-bit source
  // reads just the first two.
  std::uint8_t in[4] = {}, out[4] = {};
  std::memcpy(in, &pixel, 4);
  platform::convert_pixels(in, 4, from, out, 4, to, 1, 1, fill);
  std::uint32_t v = 0;
  std::memcpy(&v, out, 4);
  return v;
}

struct ConvertCase {
  const char* name;
  PixelFormat from, to;
  std::uint32_t fill;
  // Each value is in its own layout: in follows from, out follows to.
  std::uint32_t in, out;
};

// Full channels stay full, zero stays zero, and a middle value shows the bit replication.
const ConvertCase kCases[] = {
    {"565 red to xrgb", kRgb565, kXrgb8888, 0, 0xF800, 0x00FF0000},
    {"565 green to xrgb", kRgb565, kXrgb8888, 0, 0x07E0, 0x0000FF00},
    {"565 blue to xrgb", kRgb565, kXrgb8888, 0, 0x001F, 0x000000FF},
    {"565 white to xrgb", kRgb565, kXrgb8888, 0, 0xFFFF, 0x00FFFFFF},
    // r 16 -> 0x84, g 32 -> 0x82, b 1 -> 0x08
    {"565 middle to xrgb", kRgb565, kXrgb8888, 0, (16 << 11) | (32 << 5) | 1, 0x00848208},
    {"565 with alpha fill", kRgb565, kXrgb8888, 0xFF000000, 0x0000, 0xFF000000},
    {"555 red to xrgb", kRgb555, kXrgb8888, 0, 0x7C00, 0x00FF0000},
    {"555 green to xrgb", kRgb555, kXrgb8888, 0, 0x03E0, 0x0000FF00},
    {"555 blue to xrgb", kRgb555, kXrgb8888, 0, 0x001F, 0x000000FF},
    {"555 top bit ignored", kRgb555, kXrgb8888, 0, 0x8000, 0x00000000},
    {"565 red to xbgr", kRgb565, kXbgr8888, 0, 0xF800, 0x000000FF},
    {"565 blue to xbgr", kRgb565, kXbgr8888, 0, 0x001F, 0x00FF0000},
    {"565 red to 555", kRgb565, kRgb555, 0, 0xF800, 0x7C00},
    {"565 green to 555 keeps top 5 bits", kRgb565, kRgb555, 0, 0x07E0, 0x03E0},
    {"555 green to 565 widens", kRgb555, kRgb565, 0, 0x03E0, 0x07E0},
    {"565 red to bgr565", kRgb565, kBgr565, 0, 0xF800, 0x001F},
    {"565 red to 24-bit", kRgb565, kRgb24, 0, 0xF800, 0xFF0000},
    {"565 blue to 24-bit", kRgb565, kRgb24, 0, 0x001F, 0x0000FF},
    {"xrgb red to 565", kXrgb8888, kRgb565, 0, 0x00FF0000, 0xF800},
    {"xrgb to 565 truncates", kXrgb8888, kRgb565, 0, 0x00070301, 0x0000},
    {"xrgb blue to xbgr", kXrgb8888, kXbgr8888, 0, 0x000000FF, 0x00FF0000},
    {"xrgb copied as is", kXrgb8888, kXrgb8888, 0, 0x00123456, 0x00123456},
    {"565 copied as is", kRgb565, kRgb565, 0, 0x1234, 0x1234},
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTest, PlacesEachChannel) {
  const ConvertCase& c = GetParam();
  EXPECT_EQ(Convert(c.in, c.from, c.to, c.fill), c.out) << std::hex << "in 0x" << c.in;
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "565 blue to 24-bit" becomes 565_blue_to_24_bit. Two case
                           // names must not become equal after the replacement, since test names
                           // have to be unique.
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             // The cast matters because isalnum is undefined for negative values
                             // other than EOF, which a signed char can hold.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

// Every 16-bit value through the vector paths (wide vectors, narrow vectors, the scalar tail;
// streaming stores when the destination is aligned for them) agrees with the table path of the
// same mapping written as 24-bit pixels.
struct WholeRangeCase {
  const char* name;
  PixelFormat from;
  int width;        // pixels per row: 65536 / width rows
  int misalign;     // bytes the destination is moved off a 32-byte boundary
};

const WholeRangeCase kWholeRange[] = {
    {"565 aligned rows of 1024", kRgb565, 1024, 0},
    {"565 misaligned rows of 1024", kRgb565, 1024, 4},
    {"565 long rows with a tail", kRgb565, 4096 + 3, 0},
    {"555 aligned rows of 1024", kRgb555, 1024, 0},
    {"555 odd rows", kRgb555, 27, 4},
};

class ConvertWholeRangeTest : public ::testing::TestWithParam<WholeRangeCase> {};

TEST_P(ConvertWholeRangeTest, FastPathMatchesGeneralPath) {
  const WholeRangeCase& c = GetParam();
  // Rounds up so that the last value is still covered when the width does not divide 65536. Width
  // 4099 gives 16 rows and 65584 pixels, width 27 gives 2428 rows and 65556 pixels.
  const int height = (65536 + c.width - 1) / c.width;
  const int pixels = c.width * height;
  std::vector<std::uint16_t> src(pixels);
  // Past 65535 the cast wraps to 0, so the surplus pixels of the last row repeat the lowest
  // values.
  for (int i = 0; i < pixels; ++i) src[i] = static_cast<std::uint16_t>(i);
  // Rows a multiple of 32 bytes apart, so only the start decides the alignment.
  const int pitch = (c.width * 4 + 31) & ~31;
  // The 64 spare bytes cover the shift of the start: at most 31 bytes of lead plus a misalign of
  // 4.
  std::vector<std::uint8_t> storage(std::size_t(pitch) * height + 64);
  // Distance to the next 32-byte boundary. The outer remainder turns 32 into 0 when the storage is
  // already aligned; an address 16 past a boundary gives 16.
  const std::size_t lead = (32 - reinterpret_cast<std::uintptr_t>(storage.data()) % 32) % 32;
  std::uint8_t* fast = storage.data() + lead + c.misalign;
  // Packed without row padding, so pixel i starts at byte i * 3, whereas the fast buffer has to be
  // addressed by row and pitch.
  std::vector<std::uint8_t> slow(std::size_t(pixels) * 3);
  platform::convert_pixels(reinterpret_cast<std::uint8_t*>(src.data()), c.width * 2, c.from, fast,
                           pitch, kXrgb8888, c.width, height);
  platform::convert_pixels(reinterpret_cast<std::uint8_t*>(src.data()), c.width * 2, c.from,
                           slow.data(), c.width * 3, kRgb24, c.width, height);
  for (int i = 0; i < pixels; ++i) {
    const int x = i % c.width, y = i / c.width;
    std::uint32_t f;
    std::memcpy(&f, fast + std::size_t(y) * pitch + x * 4, 4);
    // Rebuilds 0xRRGGBB from blue, green and red bytes, which matches the channel places of
    // kXrgb8888. The top byte of s is zero, so the comparison also requires the fast path to leave
    // that byte zero under the default fill.
    const std::uint32_t s = slow[i * 3] | (slow[i * 3 + 1] << 8) | (slow[i * 3 + 2] << 16);
    ASSERT_EQ(f, s) << "pixel 0x" << std::hex << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ConvertWholeRangeTest, ::testing::ValuesIn(kWholeRange),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

// Rows are addressed by pitch on both sides: padding bytes are neither read into pixels nor
// written.
TEST(Convert, HonoursPitchAndLeavesPaddingAlone) {
  // Three pixels take 6 of the 10 source bytes and 12 of the 16 destination bytes, leaving 4 bytes
  // of padding per row on each side. Stepping by width instead of pitch would read 0xAB bytes as
  // the start of the second row.
  const int w = 3, h = 2, src_pitch = 10, dst_pitch = 16;
  std::vector<std::uint8_t> src(src_pitch * h, 0xAB);
  std::vector<std::uint8_t> dst(dst_pitch * h, 0xCD);
  const std::uint16_t rows[2][3] = {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0x0000, 0xF800}};
  for (int y = 0; y < h; ++y) std::memcpy(src.data() + y * src_pitch, rows[y], w * 2);
  platform::convert_pixels(src.data(), src_pitch, kRgb565, dst.data(), dst_pitch, kXrgb8888, w, h);
  const std::uint32_t expect[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0, 0xFF0000}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t v;
      std::memcpy(&v, dst.data() + y * dst_pitch + x * 4, 4);
      EXPECT_EQ(v, expect[y][x]) << "at " << x << "," << y;
    }
    for (int b = w * 4; b < dst_pitch; ++b) EXPECT_EQ(dst[y * dst_pitch + b], 0xCD);
  }
}

TEST(Convert, RefusesLayoutsItDoesNotKnow) {
  const PixelFormat palettized = {8, 0, 0, 0};
  // Red and green both claim bit 0x0800.
  const PixelFormat overlapping = {16, 0xF800, 0x0FE0, 0x001F};
  // The red mask lies wholly above the 16 bits of the pixel.
  const PixelFormat too_wide = {16, 0x1F0000, 0x07E0, 0x001F};
  // Bit 0x0100 moves from green to red, giving masks 0xF100 and 0x06E0. They neither overlap nor
  // leave the pixel, so the holes inside them are the only ground for refusal.
  const PixelFormat gapped = {16, 0xF000 | 0x0100, 0x07E0 & ~0x0100, 0x001F};
  for (const PixelFormat& bad : {palettized, overlapping, too_wide, gapped}) {
    // Each bad layout is tried as destination and as source, with a good layout on the other side.
    EXPECT_FALSE(platform::can_convert(kRgb565, bad));
    EXPECT_FALSE(platform::can_convert(bad, kXrgb8888));
    std::uint32_t out = 0x5A5A5A5A;
    std::uint16_t in = 0xFFFF;
    // The call itself must also do nothing for such a layout: a white input pixel would visibly
    // change the marker in out.
    platform::convert_pixels(reinterpret_cast<std::uint8_t*>(&in), 2, bad,
                             reinterpret_cast<std::uint8_t*>(&out), 4, kXrgb8888, 1, 1);
    EXPECT_EQ(out, 0x5A5A5A5Au);
  }
  // Guards against a can_convert that simply refuses whatever it is given.
  EXPECT_TRUE(platform::can_convert(kRgb565, kRgb24));
}

}  // namespace

// Scaled conversion: every source pixel fills exactly its scale x scale block, at each
// destination depth, and nothing past the block (nor the row padding) is written.
TEST(Convert, ScaledBlocksAreExactCopiesOfTheirPixel) {
  const std::uint16_t src[2][3] = {{0xF800, 0x07E0, 0x001F}, {0xFFFF, 0x0000, 0xF81F}};
  // The expected colours are kept once as xrgb and brought to each destination layout by Convert
  // below.
  const std::uint32_t want[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0, 0xFF00FF}};
  struct Case {
    PixelFormat to;
    int scale;
  } cases[] = {{kXrgb8888, 2}, {kXrgb8888, 3}, {kRgb24, 3}, {kRgb565, 2}, {kXrgb8888, 1}};
  for (const Case& c : cases) {
    const int bytes = c.to.bytes_per_pixel();
    // The 5 extra bytes give the checks padding to inspect and can start rows at odd addresses:
    // 32-bit pixels at scale 2 have a pitch of 6 * 4 + 5 = 29.
    const int w = 3 * c.scale, h = 2 * c.scale, pitch = w * bytes + 5;
    // One row more than the block needs, so a write past its last row stays inside the vector and
    // is caught by the final loop.
    std::vector<std::uint8_t> dst(pitch * (h + 1), 0xCD);
    // Width and height are given in source pixels, 3 x 2, and the source pitch is 6 bytes; the
    // destination must have room for scale times as many pixels each way.
    platform::convert_pixels_scaled(reinterpret_cast<const std::uint8_t*>(src), 6, kRgb565,
                                    dst.data(), pitch, c.to, 3, 2, c.scale);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint32_t v = 0;
        std::memcpy(&v, dst.data() + y * pitch + x * bytes, bytes);
        // Integer division finds the source pixel of a block: at scale 3, x = 5 belongs to column
        // 1. For kRgb565 the trip through xrgb returns the source value, as 0xFF00FF becomes
        // 0xF81F again.
        const std::uint32_t expect = Convert(want[y / c.scale][x / c.scale], kXrgb8888, c.to);
        ASSERT_EQ(v, expect) << "scale " << c.scale << " bits " << c.to.bits << " at " << x << ","
                             << y;
      }
      for (int b = w * bytes; b < pitch; ++b) ASSERT_EQ(dst[y * pitch + b], 0xCD) << "padding";
    }
    for (int b = 0; b < pitch; ++b) ASSERT_EQ(dst[h * pitch + b], 0xCD) << "row after the block";
  }
}

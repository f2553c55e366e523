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
#include "platform/surface/bmp_reader.h"
#include "support/bmp_corpus.h"
#include "support/pixels.h"

namespace {

using platform::PixelFormat;
using namespace bmp_corpus;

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

class BmpFiles : public testing::Test {
 protected:
  void SetUp() override {
    if (!have_convert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    // One directory per process: ctest runs the cases of this program in parallel processes.
    dir_ = std::string(KU_BINARY_DIR) + "/test_graphics_bmp_files_" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
    bmp_corpus::write_source(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // The variant's file, or an empty name after a failure already reported.
  std::string make_file(const Variant& v, int number) {
    const std::string path = dir_ + "/v" + std::to_string(number) + ".bmp";
    std::string failure;
    if (!bmp_corpus::write_variant(v, dir_, path, &failure)) {
      ADD_FAILURE() << v.name << ": " << failure << " failed";
      return {};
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

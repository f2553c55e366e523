// BMP decoding into every surface format: indexed, RLE, 16/24/32-bit, bit fields, top-down, OS/2.
#include <gtest/gtest.h>

#include <filesystem>

#include "bmp_writer.h"
#include "pixels.h"
#include "platform/bmp_reader.h"

namespace {

using gfx_test::BmpPicture;
using platform::PixelFormat;

// Picture used by every variant: indices into kColors, 5 x 3 so rows need padding.
const std::vector<std::vector<std::uint32_t>> kGrid = {
    {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 1, 1, 5, 5}};
const std::uint32_t kColors[6] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x875A2D};

struct FormatCase {
  const char* name;
  PixelFormat format;
  std::uint32_t expected[6];  // kColors with each channel truncated to the format
};
const FormatCase kFormats[] = {
    {"565", PixelFormat::rgb565(), {0x0000, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x82C5}},
    {"555", PixelFormat::rgb555(), {0x0000, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x4165}},
    {"8888", PixelFormat::xrgb8888(), {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x875A2D}},
};

std::vector<std::vector<std::uint32_t>> map_grid(std::uint32_t (*f)(std::uint32_t)) {
  auto rows = kGrid;
  for (auto& r : rows)
    for (auto& v : r) v = f(v);
  return rows;
}

struct Variant {
  const char* name;
  BmpPicture picture;
  // Colour index shown at each grid value (the 1-bit picture has its own two-colour palette).
  std::vector<int> shown = {0, 1, 2, 3, 4, 5};
  // What colour 5 becomes in 8888 when the file held it at 5 or 6 bits per channel.
  std::uint32_t color5_8888 = 0x875A2D;
};

BmpPicture bmp(int bpp, int compression = 0) {
  BmpPicture p;
  p.width = 5;
  p.height = 3;
  p.bpp = bpp;
  p.compression = compression;
  return p;
}

Variant variant(const char* name, const BmpPicture& p) {
  Variant v;
  v.name = name;
  v.picture = p;
  return v;
}

std::vector<Variant> variants() {
  const std::vector<std::uint32_t> palette(kColors, kColors + 6);
  std::vector<Variant> v;
  {
    Variant x = variant("1-bit", bmp(1));
    x.picture.palette = {kColors[5], kColors[4]};
    x.picture.rows = map_grid([](std::uint32_t g) { return g % 2; });
    x.shown = {5, 4, 5, 4, 5, 4};
    v.push_back(x);
  }
  for (int bpp : {4, 8}) {
    Variant x = variant(bpp == 4 ? "4-bit" : "8-bit", bmp(bpp));
    x.picture.palette = palette;
    x.picture.rows = kGrid;
    v.push_back(x);
  }
  {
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
      return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
    });
    v.push_back(x);
  }
  {
    Variant x = variant("16-bit 5-5-5", bmp(16));
    x.picture.rows = map_grid([](std::uint32_t g) {
      const std::uint32_t c = kColors[g];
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
      return (((c >> 19) & 31) << 11) | (((c >> 10) & 63) << 5) | ((c >> 3) & 31);
    });
    x.color5_8888 = 0x835929;
    v.push_back(x);
  }
  return v;
}

std::string fixture_dir() {
  const std::string dir = std::string(KU_BINARY_DIR) + "/test_graphics_bmp";
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(BmpReader, EveryVariantDecodesToTheExpectedPixelsInEveryFormat) {
  const std::string dir = fixture_dir();
  int file_number = 0;
  for (const Variant& v : variants()) {
    const std::vector<std::uint8_t> bytes = gfx_test::make_bmp(v.picture);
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
        EXPECT_EQ(s->placement(), platform::Placement::System);
        EXPECT_TRUE(gfx_test::pixels_are(*s, [&](int x, int y) {
          const int c = v.shown[kGrid[y][x]];
          if (c == 5 && f.format.bits == 32) return v.color5_8888;
          return f.expected[c];
        })) << v.name << " in " << f.name << (from_memory ? " from memory" : " from file");
      }
    }
  }
}

TEST(BmpReader, MissingOrBrokenFilesGiveNoSurface) {
  const std::string dir = fixture_dir();
  EXPECT_FALSE(platform::read_bmp_file(dir + "/no such file.bmp", PixelFormat::rgb565()));
  BmpPicture p = bmp(24);
  p.rows = map_grid([](std::uint32_t) { return 0u; });
  std::vector<std::uint8_t> bytes = gfx_test::make_bmp(p);
  // A header that claims more pixels than the file holds, and a file that is not a BMP.
  std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 60);
  gfx_test::write_file(dir + "/truncated.bmp", truncated);
  EXPECT_FALSE(platform::read_bmp_file(dir + "/truncated.bmp", PixelFormat::rgb565()));
  gfx_test::write_file(dir + "/text.bmp", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(platform::read_bmp_file(dir + "/text.bmp", PixelFormat::rgb565()));
  EXPECT_FALSE(platform::read_bmp_memory(nullptr, 0, PixelFormat::rgb565()));
}

}  // namespace

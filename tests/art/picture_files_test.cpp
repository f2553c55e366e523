// Every picture the game loads: size, encoding, key colour, top-left pixel and filled frames.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>

#include "art/picture_probe.h"

using namespace art_test;

namespace {

enum class Key { black, corner };

struct Expected {
  const char* name;
  int width, height;
  int bits;
  std::uint32_t compression;
  Key key;
  int cell_w, cell_h;  // frame grid; 0 = a single picture
};

// Sizes follow the frame grids the game draws from; the encodings are the ones the tool writes.
const Expected kFiles[] = {
    {"en.BMP", 152, 152, 8, 1, Key::black, 0, 0},
    {"en1.BMP", 300, 300, 8, 1, Key::black, 0, 0},
    {"waku.BMP", 800, 600, 24, 0, Key::black, 0, 0},
    {"biribiri.bmp", 250, 250, 8, 1, Key::black, 0, 0},
    {"g_a1.bmp", 48, 32, 8, 0, Key::black, 0, 0},
    {"g_a2.bmp", 32, 48, 8, 0, Key::black, 0, 0},
    {"Ya.bmp", 48, 12, 4, 0, Key::black, 12, 12},
    {"atya.bmp", 240, 240, 8, 0, Key::black, 48, 48},
    {"tate1.bmp", 96, 240, 8, 0, Key::black, 48, 48},
    {"enemy00_00.bmp", 336, 240, 8, 0, Key::corner, 48, 48},
    {"enemy00_01.bmp", 336, 240, 8, 0, Key::corner, 48, 48},
    {"princess.bmp", 864, 768, 8, 0, Key::corner, 96, 96},
    {"damenzu1_00.bmp", 504, 336, 8, 0, Key::corner, 56, 56},
    {"damenzu1_01.bmp", 504, 336, 8, 0, Key::corner, 56, 56},
    {"damenzu1_02.bmp", 504, 336, 8, 0, Key::corner, 56, 56},
    {"damenzu_00.bmp", 504, 336, 8, 0, Key::corner, 56, 56},
    {"damenzu_01.bmp", 504, 336, 8, 0, Key::corner, 56, 56},
    {"damenzu_02.bmp", 504, 336, 8, 0, Key::corner, 56, 56},
    {"damenzu_ef00.bmp", 448, 112, 8, 1, Key::corner, 56, 56},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

std::string path_of(const char* name) { return built_file(std::string("BMP/") + name); }

// Frames the game shows (column, row ranges); frames outside these may stay empty.
bool frame_used(const std::string& name, int col, int row) {
  if (name.rfind("damenzu_ef", 0) == 0) return true;
  if (name.rfind("damenzu", 0) == 0) return row < 4 || col < 8;
  return true;
}

}  // namespace

class PictureFile : public ::testing::TestWithParam<Expected> {};

TEST_P(PictureFile, HeaderMatchesSizeAndEncoding) {
  const Expected& e = GetParam();
  BmpHeader h = read_header(path_of(e.name));
  ASSERT_TRUE(h.ok) << e.name << " is not a BITMAPINFOHEADER BMP";
  EXPECT_EQ(h.width, e.width) << e.name;
  EXPECT_EQ(h.height, e.height) << e.name << " (positive height: bottom-up rows)";
  EXPECT_EQ(h.bits, e.bits) << e.name;
  EXPECT_EQ(h.compression, e.compression) << e.name;
  if (e.bits <= 8) {
    EXPECT_LE(h.colours_used, 1u << e.bits) << e.name;
  }
}

TEST_P(PictureFile, DecodesWithTheKeyRuleItIsLoadedWith) {
  const Expected& e = GetParam();
  std::string err;
  Picture p = load_picture(path_of(e.name), &err);
  ASSERT_EQ(p.width, e.width) << e.name << ": " << err;
  ASSERT_EQ(p.height, e.height) << e.name;
  if (e.key == Key::corner) {
    EXPECT_EQ(p.at(0, 0), kMagenta) << e.name << ": the corner key is the top-left pixel";
  } else if (std::string(e.name) != "waku.BMP") {
    EXPECT_EQ(p.at(0, 0), kBlack) << e.name << ": a black-keyed picture is transparent at its corner";
  }
}

TEST_P(PictureFile, EveryFrameShowsSomething) {
  const Expected& e = GetParam();
  Picture p = load_picture(path_of(e.name));
  ASSERT_EQ(p.width, e.width) << e.name;
  const int cw = e.cell_w ? e.cell_w : e.width, ch = e.cell_h ? e.cell_h : e.height;
  const std::uint32_t background = e.key == Key::corner ? kMagenta : kBlack;
  for (int row = 0; row < e.height / ch; ++row)
    for (int col = 0; col < e.width / cw; ++col) {
      if (!frame_used(e.name, col, row)) continue;
      int drawn = 0;
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) drawn += p.at(col * cw + x, row * ch + y) != background;
      // A single picture such as a thin ring needs only a few hundred pixels.
      EXPECT_GT(drawn, e.cell_w ? cw * ch / 40 : 150) << e.name << " frame column " << col << " row " << row << " is (nearly) empty";
    }
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// Sprites keyed on black draw their outlines in the palette's near-black, which stays opaque: the
// pixels of a figure that touch the transparent black are nearly all that outline colour (the rest
// are thin light effects such as bow strings and sparks). An outline drawn in pure black would
// vanish and leave the figure's inner colours on its edge.
TEST(BlackKeyedSprites, FiguresKeepAnOpaqueDarkOutline) {
  for (const char* name : {"atya.bmp", "tate1.bmp", "Ya.bmp"}) {
    Picture p = load_picture(path_of(name));
    ASSERT_GT(p.width, 0) << name;
    int edge = 0, outlined = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (p.at(x, y) == kBlack) continue;
        bool touches = (x > 0 && p.at(x - 1, y) == kBlack) || (x + 1 < p.width && p.at(x + 1, y) == kBlack) ||
                       (y > 0 && p.at(x, y - 1) == kBlack) || (y + 1 < p.height && p.at(x, y + 1) == kBlack);
        if (!touches) continue;
        ++edge;
        outlined += p.at(x, y) == 0x222034;
      }
    ASSERT_GT(edge, 0) << name;
    EXPECT_GT(outlined * 100 / edge, 75) << name << ": only " << outlined << " of " << edge << " edge pixels are outline";
  }
}

// Outlines of every picture use the palette's near-black; corner-keyed sheets are drawn in the
// palette colours too, so pure black never appears in them either.
TEST(CornerKeyedSheets, DrawnOnMagentaWithoutPureBlack) {
  for (const Expected& e : kFiles) {
    if (e.key != Key::corner) continue;
    Picture p = load_picture(path_of(e.name));
    ASSERT_GT(p.width, 0) << e.name;
    std::set<std::uint32_t> colours(p.pixels.begin(), p.pixels.end());
    EXPECT_EQ(colours.count(kBlack), 0u) << e.name;
    // The flight effect is a glow without outline; every figure has one.
    if (std::string(e.name) != "damenzu_ef00.bmp") {
      EXPECT_TRUE(colours.count(0x222034)) << e.name << " has no dark outline";
    }
  }
}

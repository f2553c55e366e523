// The frame's window, the range rings, the shock field and the arrows' directions.
#include <gtest/gtest.h>

#include <cmath>

#include "art/picture_probe.h"

using namespace art_test;

// Loads pictures made by the build and checks their geometry by counting pixels, with pure black
// taken as undrawn. The frame is tested against a fixed rectangle, the rings and the shock field
// by each pixel's distance from the centre, and the arrows by the mean positions of two colour
// groups. A size assertion comes before the pixel loops, which rely on it for their bounds.
TEST(Frame, WindowIsPureBlackAndTheBorderOpaque) {
  Picture p = load_picture(built_file("BMP/waku.BMP"));
  ASSERT_EQ(p.width, 800);
  ASSERT_EQ(p.height, 600);
  int window_not_black = 0, border_black = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      bool inside = x >= 16 && x < 784 && y >= 12 && y < 588;
      if (inside) window_not_black += p.at(x, y) != kBlack;
      else border_black += p.at(x, y) == kBlack;
    }
  EXPECT_EQ(window_not_black, 0);
  EXPECT_EQ(border_black, 0);
  // The pixels that touch the window belong to the border, not to the window.
  EXPECT_NE(p.at(15, 300), kBlack);
  EXPECT_NE(p.at(784, 300), kBlack);
  EXPECT_NE(p.at(400, 11), kBlack);
  EXPECT_NE(p.at(400, 588), kBlack);
}

struct RingCase { const char* name; int size; float radius; };

class RangeRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(RangeRing, ThinDashedCircleOfTheRadius) {
  const RingCase& c = GetParam();
  Picture p = load_picture(built_file(std::string("BMP/") + c.name));
  ASSERT_EQ(p.width, c.size);
  int drawn = 0, off_circle = 0;
  for (int y = 0; y < c.size; ++y)
    for (int x = 0; x < c.size; ++x) {
      if (p.at(x, y) == kBlack) continue;
      ++drawn;
      // Distances run from pixel centres. In the 152-pixel picture the centre is 76, between two
      // pixels, so the leftmost pixel of a middle row lies about 75.5 away, within the 2-pixel
      // tolerance of radius 76.
      float r = std::hypot(x + 0.5f - c.size / 2.0f, y + 0.5f - c.size / 2.0f);
      if (std::fabs(r - c.radius) > 2.0f) ++off_circle;
    }
  const float circumference = 2 * 3.14159f * c.radius;
  EXPECT_EQ(off_circle, 0);
  // Dashed: a good part of the circle is drawn, but not all of it.
  EXPECT_GT(drawn, circumference * 0.3f);
  // For radius 76 the circumference is about 477.5, so between 144 and 334 drawn pixels pass.
  EXPECT_LT(drawn, circumference * 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Both, RangeRing,
                         ::testing::Values(RingCase{"en.BMP", 152, 76}, RingCase{"en1.BMP", 300, 150}),
                         [](const auto& info) { return std::string(info.param.size == 152 ? "near" : "far"); });

TEST(ShockField, LightningAroundTheEdgeOfA250PixelCircle) {
  Picture p = load_picture(built_file("BMP/biribiri.bmp"));
  ASSERT_EQ(p.width, 250);
  int drawn = 0, near_edge = 0, outside = 0;
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 250; ++x) {
      if (p.at(x, y) == kBlack) continue;
      ++drawn;
      float r = std::hypot(x + 0.5f - 125, y + 0.5f - 125);
      near_edge += r > 90;
      outside += r > 125;
    }
  EXPECT_GT(drawn, 1000);
  EXPECT_EQ(outside, 0);
  // At least four fifths of the drawn pixels must lie beyond radius 90, which a field filled
  // evenly to the edge would not reach.
  EXPECT_GT(near_edge, drawn * 8 / 10);
}

// Column 0 points up, 1 right, 2 down, 3 left: the silver head lies ahead of the red fletching.
TEST(Arrows, HeadsPointUpRightDownLeft) {
  Picture p = load_picture(built_file("BMP/Ya.bmp"));
  ASSERT_EQ(p.width, 48);
  const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
  for (int c = 0; c < 4; ++c) {
    float hx = 0, hy = 0, fx = 0, fy = 0;
    int heads = 0, fletch = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        std::uint32_t v = p.at(c * 12 + x, y);
        if (v == 0x9BADB7 || v == 0xFFFFFF) hx += x, hy += y, ++heads;
        if (v == 0xAC3232 || v == 0xD95763) fx += x, fy += y, ++fletch;
      }
    ASSERT_GT(heads, 0) << "column " << c;
    ASSERT_GT(fletch, 0) << "column " << c;
    float vx = hx / heads - fx / fletch, vy = hy / heads - fy / fletch;
    // The dot product measures how far the head lies ahead of the fletching along the expected
    // direction. Column 3 has dx -1, so vx must be below -3; sideways offset does not count.
    EXPECT_GT(vx * dx[c] + vy * dy[c], 3.0f) << "column " << c << " points (" << vx << ", " << vy << ")";
  }
}

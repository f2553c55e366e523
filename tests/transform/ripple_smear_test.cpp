// Ripple and Smear: plotted points worked out from the height-field formula, and the four smear
// directions with their fills.
#include "transform/transform_fixture.h"

namespace transform_test {
namespace {

using RippleSmear = Transform;

constexpr std::uint32_t kHole = 0;  // a transparent source pixel

TEST_P(RippleSmear, RippleWithoutAmplitudeSlantOrScalePlotsTheSpriteTransparentPixelsToo) {
  const int s = Sprite(6, 4, [](int x, int y) { return x == 2 && y == 1 ? kHole : Named(x, y); });
  EXPECT_EQ(kuDraw::Ripple(10, 20, 0, 5, 1, 1.0f, 0.0f, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 10, 20, 16, 24)) return {};
    if (x == 12 && y == 21) return kHole;
    return Named(x - 10, y - 20);
  }));
}

struct RippleCase {
  const char* name;
  int step;
  float scale, slant;
  // Where sample (i, j) lands, relative to (x, y); false when it is not sampled.
  bool (*lands)(int i, int j, int* dx, int* dy);
};
// Amplitude 0: height = j, so dx = trunc((i + j slant) scale) and dy = trunc(j scale).
const RippleCase kRipples[] = {
    {"every_second_sample", 2, 1.0f, 0.0f,
     [](int i, int j, int* dx, int* dy) {
       *dx = i;
       *dy = j;
       return i % 2 == 0 && j % 2 == 0;
     }},
    {"slant_one_half", 1, 1.0f, 0.5f,
     [](int i, int j, int* dx, int* dy) {
       *dx = i + j / 2;
       *dy = j;
       return true;
     }},
    {"scale_two", 1, 2.0f, 0.0f,
     [](int i, int j, int* dx, int* dy) {
       *dx = 2 * i;
       *dy = 2 * j;
       return true;
     }},
};

TEST_P(RippleSmear, RippleStepSlantAndScaleMoveTheSamples) {
  const int s = Sprite(6, 4);
  for (const RippleCase& c : kRipples) {
    back().fill({0, 0, kWidth, kHeight}, kBackground);
    EXPECT_EQ(kuDraw::Ripple(10, 20, 0, 3, c.step, c.scale, c.slant, s, 0, 0, 6, 4), 1);
    EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 6; ++i) {
          int dx, dy;
          if (c.lands(i, j, &dx, &dy) && x == 10 + dx && y == 20 + dy) return Named(i, j);
        }
      }
      return {};
    })) << c.name;
  }
}

TEST_P(RippleSmear, RippleAmplitudeLiftsThePointsByTheHeightField) {
  // 4 x 4 sprite, amplitude 4, frequency 0 (R = 1), step 1, scale 1, slant 0:
  // u = i / 2 - 1, v = j / 2 - 1, height = (exp(v^2 - u^2) + 1) x 2 + j, plotted in row order.
  // Column 0 (u = -1): heights 4, 3.94, 4.74, 5.94 -> rows 4, 3, 4 (over row 0's point), 5.
  // Column 1 (u = -0.5): 6.23, 5, 5.56, 7 -> 6, 5, 5 (over), 7. Column 2 (u = 0): 7.44, 5.57, 6,
  // 7.57 -> 7, 5, 6, 7 (over). Column 3 (u = 0.5) as column 1.
  const int s = Sprite(4, 4);
  EXPECT_EQ(kuDraw::Ripple(40, 30, 4, 0, 1, 1.0f, 0.0f, s, 0, 0, 4, 4), 1);
  struct Point {
    int x, y, si, sj;
  } points[] = {{40, 33, 0, 1}, {40, 34, 0, 2}, {40, 35, 0, 3}, {41, 35, 1, 2},
                {41, 36, 1, 0}, {41, 37, 1, 3}, {42, 35, 2, 1}, {42, 36, 2, 2},
                {42, 37, 2, 3}, {43, 35, 3, 2}, {43, 36, 3, 0}, {43, 37, 3, 3}};
  EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
    for (const Point& p : points)
      if (p.x == x && p.y == y) return Named(p.si, p.sj);
    return {};
  }));
}

TEST_P(RippleSmear, RipplePointsOutsideTheClipRectangleAreSkipped) {
  const int s = Sprite(6, 4);
  kuDraw::SetClip(0, 0, 14, 22);
  // Scale 2 throws the points up to (10 + 10, 20 + 6); only those inside the clip land.
  EXPECT_EQ(kuDraw::Ripple(10, 20, 0, 3, 1, 2.0f, 0.0f, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 10, 20, 14, 22) || (x - 10) % 2 || (y - 20) % 2) return {};
    return Named((x - 10) / 2, (y - 20) / 2);
  }));
  // A step of 0 would never move on: nothing is drawn.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::SetClip(0, 0, kWidth, kHeight);
  EXPECT_EQ(kuDraw::Ripple(10, 20, 0, 3, 0, 1.0f, 0.0f, s, 0, 0, 6, 4), 1);
  EXPECT_EQ(kuDraw::Ripple(10, 20, 0, 3, -2, 1.0f, 0.0f, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int, int) { return std::optional<std::uint32_t>{}; }));
}

// The 6 x 4 smear sprite: its pixels name their position, with holes at (0, 2), (2, 1), (3, 1).
std::uint32_t SmearPixel(int x, int y) {
  if ((x == 0 && y == 2) || (x == 2 && y == 1) || (x == 3 && y == 1)) return kHole;
  return Named(x, y);
}

TEST_P(RippleSmear, SmearRightWithNZeroPaintsEveryRowWithItsFirstPixelToTheClippedEdge) {
  const int s = Sprite(6, 4, SmearPixel);
  // Type 0 widens the source to screen width - sx1 = 160 columns: from x = 20 it reaches the
  // clip rectangle's right edge.
  kuDraw::SetClip(0, 0, 100, kHeight);
  EXPECT_EQ(kuDraw::Smear(20, 10, 0, 0, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 20, 10, 100, 14) || SmearPixel(0, y - 10) == kHole) return {};
    return SmearPixel(0, y - 10);
  }));
}

TEST_P(RippleSmear, SmearRightRepeatsColumnN) {
  const int s = Sprite(6, 4, SmearPixel);
  EXPECT_EQ(kuDraw::Smear(20, 10, 0, 2, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 20, 10, kWidth, 14)) return {};
    const std::uint32_t p = SmearPixel(std::min(x - 20, 2), y - 10);
    if (p == kHole) return {};
    return p;
  }));
  // Column n beyond the object: the object's own columns are drawn, nothing past them.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  EXPECT_EQ(kuDraw::Smear(20, 10, 0, 40, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 20, 10, 26, 14) || SmearPixel(x - 20, y - 10) == kHole) return {};
    return SmearPixel(x - 20, y - 10);
  }));
}

TEST_P(RippleSmear, SmearLeftShowsColumnNUpToItAndFillsTheRowToTheLeftEdge) {
  const int s = Sprite(6, 4, SmearPixel);
  // The fill to the left edge ignores the clip rectangle and writes column n even where it is 0.
  kuDraw::SetClip(40, 0, kWidth, kHeight);
  EXPECT_EQ(kuDraw::Smear(50, 10, 1, 2, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (y < 10 || y >= 14) return {};
    const int j = y - 10;
    if (x < 50) return SmearPixel(2, j);
    if (x >= 56) return {};
    const std::uint32_t p = SmearPixel(std::max(x - 50, 2), j);
    if (p == kHole) return {};
    return p;
  }));
}

TEST_P(RippleSmear, SmearDownRepeatsRowNToTheBottom) {
  const int s = Sprite(6, 4, SmearPixel);
  EXPECT_EQ(kuDraw::Smear(20, 20, 2, 1, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 20, 20, 26, kHeight)) return {};
    const std::uint32_t p = SmearPixel(x - 20, std::min(y - 20, 1));
    if (p == kHole) return {};
    return p;
  }));
}

TEST_P(RippleSmear, SmearUpFillsTheColumnsAboveWithRowNThenShowsRowNUpToIt) {
  const int s = Sprite(6, 4, SmearPixel);
  EXPECT_EQ(kuDraw::Smear(30, 50, 3, 1, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (x < 30 || x >= 36 || y >= 54) return {};
    const int i = x - 30;
    if (y < 50) return SmearPixel(i, 1);  // the fill writes holes as well
    const std::uint32_t p = SmearPixel(i, std::max(y - 50, 1));
    if (p == kHole) return {};
    return p;
  }));
  // Types other than 0..3 draw nothing.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  EXPECT_EQ(kuDraw::Smear(30, 50, 4, 1, s, 0, 0, 6, 4), 1);
  EXPECT_EQ(kuDraw::Smear(30, 50, -1, 1, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int, int) { return std::optional<std::uint32_t>{}; }));
}

INSTANTIATE_TEST_SUITE_P(Formats, RippleSmear, testing::ValuesIn(kFormats), FormatName);

}  // namespace
}  // namespace transform_test

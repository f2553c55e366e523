// Rotate, RotateTile, RotateZoom, RotateZoomTile and RotateFloor: pictures worked out from the
// rotation about the rectangle's centre (U / 360 = hw + (i - hw) cos - (j - hh) sin, V / 360 =
// hh + (i - hw) sin + (j - hh) cos, divisions by 360 truncating toward zero).
#include <climits>
#include <cmath>

#include "transform/transform_fixture.h"

namespace transform_test {
namespace {

using Rotation = Transform;

TEST_P(Rotation, AngleZeroWithTheSourcesSizeDrawsTheSpriteUnchanged) {
  // A 6 x 4 sprite with one transparent pixel, drawn at (10, 20).
  const int s = Sprite(6, 4, [](int x, int y) { return x == 2 && y == 1 ? 0u : Named(x, y); });
  EXPECT_EQ(kuDraw::Rotate(10, 20, 16, 24, 0, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 10, 20, 16, 24) || (x == 12 && y == 21)) return {};
    return Named(x - 10, y - 20);
  }));
}

// 6 x 4 rectangle: hw = 3, hh = 2. At 90 degrees (sin 360, cos 0) U / 360 = 5 - j and
// V / 360 = i - 1: destination (i, j) shows source (5 - j, i - 1), columns 1..4 only. At 180
// (sin 0, cos -360) U / 360 = 6 - i, V / 360 = 4 - j: source (6 - i, 4 - j) for i, j >= 1.
struct TurnCase {
  const char* name;
  int angle;
  int (*source_x)(int i, int j);
  int (*source_y)(int i, int j);
};
const TurnCase kTurns[] = {
    {"quarter", 90, [](int, int j) { return 5 - j; }, [](int i, int) { return i - 1; }},
    {"quarter_plus_a_turn", 450, [](int, int j) { return 5 - j; }, [](int i, int) { return i - 1; }},
    {"minus_three_quarters", -270, [](int, int j) { return 5 - j; },
     [](int i, int) { return i - 1; }},
    {"half", 180, [](int i, int) { return 6 - i; }, [](int, int j) { return 4 - j; }},
    {"minus_half", -180, [](int i, int) { return 6 - i; }, [](int, int j) { return 4 - j; }},
};

TEST_P(Rotation, QuarterAndHalfTurnsOfAnAsymmetricSprite) {
  const int s = Sprite(6, 4);
  for (const TurnCase& c : kTurns) {
    back().fill({0, 0, kWidth, kHeight}, kBackground);
    EXPECT_EQ(kuDraw::Rotate(10, 20, 16, 24, c.angle, s, 0, 0, 6, 4), 1) << c.name;
    EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
      if (!Inside(x, y, 10, 20, 16, 24)) return {};
      const int sx = c.source_x(x - 10, y - 20), sy = c.source_y(x - 10, y - 20);
      if (sx < 0 || sx >= 6 || sy < 0 || sy >= 4) return {};
      return Named(sx, sy);
    })) << c.name;
  }
}

TEST_P(Rotation, ZoomTwoShowsTheCentreTwiceAsLarge) {
  // 8 x 8 into 8 x 8 at scale 2: ox = oy = (8 - 16) >> 1 = -4, so destination (i, j) shows
  // source ((i + 4) / 2, (j + 4) / 2): the middle 4 x 4 doubled, cut to the rectangle.
  const int s = Sprite(8, 8);
  EXPECT_EQ(kuDraw::RotateZoom(30, 40, 38, 48, 0, 2.0f, s, 0, 0, 8, 8), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 30, 40, 38, 48)) return {};
    return Named((x - 30 + 4) / 2, (y - 40 + 4) / 2);
  }));
}

TEST_P(Rotation, ZoomHalfCentresTheSmallerPicture) {
  // 8 x 8 into 8 x 8 at scale 0.5 (angle 360 is 0): ox = (8 - 4) >> 1 = 2; destination (i, j)
  // shows source (trunc((i - 2) / 0.5), ...) = (2 (i - 2), ...) for i - 2 in 0..3: every second
  // source pixel, in the middle 4 x 4; column 1 gives -2, outside the source.
  const int s = Sprite(8, 8);
  EXPECT_EQ(kuDraw::RotateZoom(30, 40, 38, 48, 360, 0.5f, s, 0, 0, 8, 8), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    const int i = x - 30, j = y - 40;
    if (!Inside(i, j, 2, 2, 6, 6)) return {};
    return Named(2 * (i - 2), 2 * (j - 2));
  }));
}

TEST_P(Rotation, TileFillsTheVisibleRectangleExceptWhereTheTiledPixelIsZero) {
  // A 4 x 3 source over a 10 x 7 rectangle at (5, 5): ox = 3, oy = 2, and at angle 0 the
  // destination (i, j) shows source (|i - 3| mod 4, |j - 2| mod 3). The clip rectangle cuts the
  // rectangle's right and bottom edges.
  const int s = Sprite(4, 3, [](int x, int y) { return x == 1 && y == 1 ? 0u : Named(x, y); });
  kuDraw::SetClip(0, 0, 13, 10);
  EXPECT_EQ(kuDraw::RotateTile(5, 5, 15, 12, 0, s, 0, 0, 4, 3), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 5, 5, 13, 10)) return {};
    const int sx = std::abs(x - 5 - 3) % 4, sy = std::abs(y - 5 - 2) % 3;
    if (sx == 1 && sy == 1) return {};
    return Named(sx, sy);
  }));
}

TEST_P(Rotation, ZoomTileRepeatsTheScaledPicture) {
  // 4 x 4 source, 12 x 12 rectangle, scale 0.5: ox = (12 - 2) >> 1 = 5; source
  // (|trunc((i - 5) / 0.5)| mod 4, ...) = (|2 (i - 5)| mod 4, ...).
  const int s = Sprite(4, 4);
  EXPECT_EQ(kuDraw::RotateZoomTile(0, 0, 12, 12, 0, 0.5f, s, 0, 0, 4, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 0, 0, 12, 12)) return {};
    return Named(std::abs(2 * (x - 5)) % 4, std::abs(2 * (y - 5)) % 4);
  }));
}

// Any angle, pixel by pixel from the fixed-point formulas: S = trunc(360 sin a), C =
// trunc(360 cos a), U = 360 hw + hh S - hw C + i C - j S, V = 360 hh - hw S - hh C + i S + j C.
struct Formula {
  long long W, H, hw, hh, S, C;
  Formula(int w, int h, int angle) : W(w), H(h), hw(w >> 1), hh(h >> 1) {
    const double r = 2 * 3.14159265358979323846 * angle / 360;
    S = static_cast<long long>(std::sin(r) * 360);
    C = static_cast<long long>(std::sin(2 * 3.14159265358979323846 * (angle + 90) / 360) * 360);
  }
  long long u(int i, int j) const { return (360 * hw + hh * S - hw * C + i * C - j * S) / 360; }
  long long v(int i, int j) const { return (360 * hh - hw * S - hh * C + i * S + j * C) / 360; }
};

TEST_P(Rotation, AnyAngleFollowsTheFormulaPixelForPixel) {
  const int s = Sprite(20, 14, [](int x, int y) { return (x + y) % 7 == 3 ? 0u : Named(x, y); });
  for (int angle : {37, 123, 200, 300, 359}) {
    const Formula f(40, 34, angle);
    const long long ox = (40 - 20) >> 1, oy = (34 - 14) >> 1;
    back().fill({0, 0, kWidth, kHeight}, kBackground);
    // Cut by the clip rectangle on the left and at the bottom as well.
    kuDraw::SetClip(12, 0, kWidth, 40);
    EXPECT_EQ(kuDraw::Rotate(5, 10, 45, 44, angle, s, 0, 0, 20, 14), 1);
    EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
      if (!Inside(x, y, 12, 10, 45, 40)) return {};
      const long long p = f.u(x - 5, y - 10) - ox, q = f.v(x - 5, y - 10) - oy;
      if (p < 0 || p >= 20 || q < 0 || q >= 14 || (p + q) % 7 == 3) return {};
      return Named(static_cast<int>(p), static_cast<int>(q));
    })) << "Rotate " << angle;
    // RotateZoom 1.5: ox = (40 - 30) >> 1, oy = (34 - 21) >> 1; P = trunc((U / 360 - ox) / 1.5).
    back().fill({0, 0, kWidth, kHeight}, kBackground);
    EXPECT_EQ(kuDraw::RotateZoom(5, 10, 45, 44, angle, 1.5f, s, 0, 0, 20, 14), 1);
    EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
      if (!Inside(x, y, 12, 10, 45, 40)) return {};
      const long long p = static_cast<long long>((f.u(x - 5, y - 10) - 5) / 1.5);
      const long long q = static_cast<long long>((f.v(x - 5, y - 10) - 6) / 1.5);
      if (p < 0 || p >= 20 || q < 0 || q >= 14 || (p + q) % 7 == 3) return {};
      return Named(static_cast<int>(p), static_cast<int>(q));
    })) << "RotateZoom " << angle;
    kuDraw::SetClip(0, 0, kWidth, kHeight);
  }
  // Odd sizes: the halvings round down (hw = 20 of 41, hh = 17 of 35, ox = (41 - 20) >> 1 = 10).
  for (int angle : {90, 211}) {
    const Formula f(41, 35, angle);
    back().fill({0, 0, kWidth, kHeight}, kBackground);
    EXPECT_EQ(kuDraw::Rotate(5, 10, 46, 45, angle, s, 0, 0, 20, 14), 1);
    EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
      if (!Inside(x, y, 5, 10, 46, 45)) return {};
      const long long p = f.u(x - 5, y - 10) - 10, q = f.v(x - 5, y - 10) - 10;
      if (p < 0 || p >= 20 || q < 0 || q >= 14 || (p + q) % 7 == 3) return {};
      return Named(static_cast<int>(p), static_cast<int>(q));
    })) << "odd Rotate " << angle;
  }
}

TEST_P(Rotation, ClippedToTheClipRectangleAndToTheObject) {
  const int s = Sprite(6, 4);
  // The clip rectangle cuts the destination; the source rectangle reaches past the object's
  // right and bottom edges (8 x 6 of a 6 x 4 object): pixels outside the object draw nothing.
  kuDraw::SetClip(12, 0, kWidth, 23);
  EXPECT_EQ(kuDraw::Rotate(10, 20, 18, 26, 0, s, 0, 0, 8, 6), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 12, 20, 16, 23)) return {};
    return Named(x - 10, y - 20);
  }));
}

TEST_P(Rotation, ALostObjectCannotBeLockedAndNothingIsDrawn) {
  const int s = Sprite(6, 4);
  object(s).mark_lost();
  EXPECT_EQ(kuDraw::Rotate(10, 20, 16, 24, 0, s, 0, 0, 6, 4), 0);
  EXPECT_EQ(kuDraw::RotateTile(10, 20, 16, 24, 0, s, 0, 0, 6, 4), 0);
  EXPECT_EQ(kuDraw::RotateZoom(10, 20, 16, 24, 0, 1.0f, s, 0, 0, 6, 4), 0);
  EXPECT_EQ(kuDraw::RotateZoomTile(10, 20, 16, 24, 0, 1.0f, s, 0, 0, 6, 4), 0);
  EXPECT_EQ(kuDraw::RotateFloor(10, 20, 16, 24, 0, 1, 0, 1, 0, 1, 1, 1, s, 0, 0, 6, 4), 0);
  // Wholly outside the clip rectangle: nothing visible, which is a success.
  EXPECT_EQ(kuDraw::Rotate(200, 20, 206, 24, 0, s, 0, 0, 6, 4), 1);
  EXPECT_TRUE(Shows([](int, int) { return std::optional<std::uint32_t>{}; }));
}

// RotateFloor on 16-bit pixels: 5-bit components times the weights, truncated, put back at the
// placement shifts (red 11 / 10, green 6 / 5, blue 0).
class Floor16 : public Transform {};

TEST_P(Floor16, RowScalesStepAndTheWeightsShadeEveryPixel) {
  const bool g6 = GetParam().name == std::string("565");
  const int place_r = g6 ? 11 : 10, place_g = g6 ? 6 : 5, shift_r = g6 ? 11 : 10;
  // One 16 x 1 source row whose column c has 5-bit components (31, c + 8, 20); for 5-6-5 green is
  // 2 (c + 8) + 1 in six bits, which the component table halves back to c + 8.
  auto pixel = [&](int c) {
    const std::uint32_t g = g6 ? 2u * (c + 8) + 1 : c + 8u;
    return (31u << shift_r) | (g << (g6 ? 5 : 5)) | 20u;
  };
  const int s = Sprite(16, 1, [&](int x, int) { return pixel(x); });
  // 16 x 8 rectangle at (0, 0), angle 0: ox = 0. Row j scales by sx = 1 + 0.5 j: column i shows
  // source column |trunc(i / sx)| mod 16. Weights 1, 0.5, 0.25.
  EXPECT_EQ(kuDraw::RotateFloor(0, 0, 16, 8, 0, 1.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.25f, s, 0, 0,
                                16, 1),
            1);
  EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 0, 0, 16, 8)) return {};
    const double sx = 1 + 0.5 * y;
    const int c = static_cast<int>(x / sx) % 16;
    const int r = 31, g = (c + 8) / 2, b = 20 / 4;
    return (static_cast<std::uint32_t>(r) << place_r) | (static_cast<std::uint32_t>(g) << place_g) |
           static_cast<std::uint32_t>(b);
  }));
}

INSTANTIATE_TEST_SUITE_P(Formats, Rotation, testing::ValuesIn(kFormats), FormatName);
INSTANTIATE_TEST_SUITE_P(Formats, Floor16, testing::Values(kFormats[0], kFormats[1]), FormatName);

// On 32-bit pixels the floor shows the same picture with 8-bit channels weighted.
class Floor32 : public Transform {};
TEST_P(Floor32, WeightsApplyToTheFullChannels) {
  const int s = Sprite(4, 4, [](int x, int y) { return 0x00C86432u + x + 4 * y; });
  EXPECT_EQ(kuDraw::RotateFloor(0, 0, 4, 4, 0, 1, 0, 1, 0, 0.5f, 1.0f, 0.0f, s, 0, 0, 4, 4), 1);
  EXPECT_TRUE(Shows([](int x, int y) -> std::optional<std::uint32_t> {
    if (!Inside(x, y, 0, 0, 4, 4)) return {};
    const std::uint32_t p = 0x00C86432u + x + 4 * y;
    return (((p >> 16) & 0xFF) / 2 << 16) | (p & 0xFF00);
  }));
}
INSTANTIATE_TEST_SUITE_P(Formats, Floor32, testing::Values(kFormats[2]), FormatName);

}  // namespace
}  // namespace transform_test

// Golden pixels of the blits that mix a sprite with the back buffer, in every pixel format, with
// the vector row loops on and off.
#include <cmath>

#include "effects_fixture.h"

namespace fx_test {
namespace {

using Blend = Fx;

// A sprite row wide enough for the 16- and 8-pixel vector loops and their tails, with transparent
// pixels among opaque ones.
constexpr int kRow = 37;
bool hole(int i) { return i % 7 == 3; }

TEST_P(Blend, HalfBlendAveragesWithOneBitLostPerChannel) {
  std::vector<std::uint32_t> px(kRow);
  for (int i = 0; i < kRow; ++i) px[i] = hole(i) ? 0 : white();
  const int obj = sprite(kRow, 1, px);
  fill_back(0);
  set(2 + 1, 5, full(max_r(), 0, 0));
  ASSERT_EQ(kuDraw::HalfBlend(2, 5, obj, 0, 0, kRow, 1), 1);
  // White over black: every channel halved, 0x7BEF on 5-6-5.
  const std::uint32_t half_white = full(max_r() >> 1, max_g() >> 1, max_b() >> 1);
  if (is565()) {
    EXPECT_EQ(half_white, 0x7BEFu);
  }
  // Over the red pixel: red (max >> 1) twice, one less than the maximum.
  const std::uint32_t over_red = full(max_r() - 1, max_g() >> 1, max_b() >> 1);
  for (int i = 0; i < kRow; ++i) {
    const std::uint32_t under = i == 1 ? full(max_r(), 0, 0) : 0;
    EXPECT_EQ(at(2 + i, 5), hole(i) ? under : i == 1 ? over_red : half_white) << "column " << i;
  }
  EXPECT_EQ(at(1, 5), 0u);
  EXPECT_EQ(at(2 + kRow, 5), 0u);
}

TEST_P(Blend, AlphaBlendWeights) {
  std::vector<std::uint32_t> px(kRow);
  for (int i = 0; i < kRow; ++i) px[i] = hole(i) ? 0 : white();
  const int obj = sprite(kRow, 1, px);
  const std::uint32_t grey = full(max_r() / 3, max_g() / 3, max_b() / 3);
  struct Case {
    float a;
    std::uint32_t want;
  } cases[] = {
      {1.0f, white()},  // the source exactly
      {0.0f, grey},     // the destination unchanged
      // trunc(max x 0.5 + grey x 0.5) per channel.
      {0.5f, full(static_cast<unsigned>(max_r() * 0.5 + (max_r() / 3) * 0.5),
                  static_cast<unsigned>(max_g() * 0.5 + (max_g() / 3) * 0.5),
                  static_cast<unsigned>(max_b() * 0.5 + (max_b() / 3) * 0.5))},
      // Outside 0..1 the weight is held at the end, so no channel spills into the next.
      {1.5f, white()},
      {-2.0f, grey},
  };
  for (const Case& c : cases) {
    fill_back(grey);
    ASSERT_EQ(kuDraw::AlphaBlend(0, 0, c.a, obj, 0, 0, kRow, 1), 1);
    for (int i = 0; i < kRow; ++i) {
      ASSERT_EQ(at(i, 0), hole(i) ? grey : c.want) << "a " << c.a << ", column " << i;
    }
  }
  // 5-6-5 white at 0.5 over black: red trunc(15.5) = 15, green trunc(31.5) = 31.
  if (is565()) {
    fill_back(0);
    kuDraw::AlphaBlend(0, 0, 0.5f, obj, 0, 0, kRow, 1);
    EXPECT_EQ(at(0, 0), (15u << 11) | (31u << 5) | 15u);
  }
}

TEST_P(Blend, AlphaBlendRGBOneWeightPerChannelWithFloatDestinationWeight) {
  const std::uint32_t s = full(max_r() - 2, max_g() / 2, 7), d = full(3, max_g() - 1, max_b());
  const int obj = solid(kRow, 2, s);
  fill_back(d);
  const float a[3] = {0.3f, 0.7f, 0.1f};
  ASSERT_EQ(kuDraw::AlphaBlendRGB(1, 1, a[0], a[1], a[2], obj, 0, 0, kRow, 2), 1);
  // r_c = trunc(s_c a_c + d_c (1 - a_c)), 1 - a_c held as a float.
  auto mix = [&](unsigned sc, unsigned dc, float w) {
    const float b = 1.0f - w;
    return static_cast<unsigned>(static_cast<double>(sc) * w + static_cast<double>(dc) * b);
  };
  const std::uint32_t want =
      full(mix(max_r() - 2, 3, a[0]), mix(max_g() / 2, max_g() - 1, a[1]), mix(7, max_b(), a[2]));
  for (int i = 0; i < kRow; ++i) EXPECT_EQ(at(1 + i, 2), want) << "column " << i;
  EXPECT_EQ(at(0, 1), d);
}

TEST_P(Blend, CrossFadeLevels) {
  const int obj = solid(kRow, 1, c5(31, 31, 31));
  struct Case {
    int level;
    std::uint32_t dst, want;
  } cases[] = {
      {31, c5(9, 2, 30), c5(31, 31, 31)},  // the source's 5-bit colour
      {0, c5(9, 2, 30), c5(9, 2, 30)},     // the destination's 5-bit colour
      {16, 0, c5(16, 16, 16)},             // max(0, 31 - 15) + max(0, 0 - 16)
      // (31 - 5) + (20 - (31 - 5)) -> 26 + 0 for level 26 (k = 5) over 20.
      {26, c5(20, 20, 20), c5(26, 26, 26)},
      {40, c5(9, 2, 30), c5(31, 31, 31)},  // held at 31
      {-3, c5(9, 2, 30), c5(9, 2, 30)},    // held at 0
  };
  for (const Case& c : cases) {
    fill_back(c.dst);
    ASSERT_EQ(kuDraw::CrossFade(0, 0, c.level, obj, 0, 0, kRow, 1), 1);
    EXPECT_EQ(at(5, 0), c.want) << "level " << c.level;
  }
  // One level per channel: red 31 (source), green 0 (destination), blue 16 (k = 15: 16 + 0).
  fill_back(c5(4, 6, 8));
  kuDraw::CrossFadeRGB(0, 0, 31, 0, 16, obj, 0, 0, kRow, 1);
  EXPECT_EQ(at(0, 0), c5(31, 6, 16));
}

TEST_P(Blend, AddBlendSaturatesAt31) {
  std::vector<std::uint32_t> px(kRow);
  for (int i = 0; i < kRow; ++i) px[i] = hole(i) ? 0 : c5(20, 3, 1);
  const int obj = sprite(kRow, 1, px);
  fill_back(c5(20, 4, 30));
  ASSERT_EQ(kuDraw::AddBlend(0, 0, obj, 0, 0, kRow, 1), 1);
  for (int i = 0; i < kRow; ++i) {
    EXPECT_EQ(at(i, 0), hole(i) ? c5(20, 4, 30) : c5(31, 7, 31)) << "column " << i;
  }
  // Level 0.5: k = trunc(31 - 15.5) = 15; 20 over 20 gives min(31, 5 + 20) = 25.
  fill_back(c5(20, 20, 20));
  const int twenty = solid(kRow, 1, c5(20, 10, 31));
  ASSERT_EQ(kuDraw::AddBlendLevel(0, 0, 0.5f, twenty, 0, 0, kRow, 1), 1);
  EXPECT_EQ(at(3, 0), c5(25, 20, 31));
  // Level 1.0 is the plain sum; 0.0 takes 31 off the source.
  fill_back(c5(1, 2, 3));
  kuDraw::AddBlendLevel(0, 0, 1.0f, twenty, 0, 0, kRow, 1);
  EXPECT_EQ(at(3, 0), c5(21, 12, 31));
  fill_back(c5(1, 2, 3));
  kuDraw::AddBlendLevel(0, 0, 0.0f, twenty, 0, 0, kRow, 1);
  EXPECT_EQ(at(3, 0), c5(1, 2, 3));
}

TEST_P(Blend, ShadowDarkenGreyMaskBrightness) {
  fill_back(c5(20, 5, 31));
  const int red10 = solid(4, 1, c5(10, 30, 2));
  kuDraw::Shadow(0, 0, red10, 0, 0, 4, 1);
  EXPECT_EQ(at(0, 0), c5(10, 0, 21)) << "Shadow takes the source's red off every channel";

  // Darken level 20: k = 11, on the source alone.
  const int src = solid(4, 1, c5(31, 5, 12));
  kuDraw::Darken(0, 1, 20, src, 0, 0, 4, 1);
  EXPECT_EQ(at(0, 1), c5(20, 0, 1));
  kuDraw::DarkenRGB(0, 2, 31, 0, 25, src, 0, 0, 4, 1);
  EXPECT_EQ(at(0, 2), c5(31, 0, 6));

  // Grey: a third of the components' sum.
  const int grey = sprite(2, 1, {c5(31, 31, 31), c5(0, 0, 5)});
  kuDraw::Grey(0, 3, grey, 0, 0, 2, 1);
  EXPECT_EQ(at(0, 3), c5(31, 31, 31));
  EXPECT_EQ(at(1, 3), c5(1, 1, 1));

  // Channel masks of the raw pixel.
  const int w = solid(2, 1, white());
  kuDraw::MaskChannels(0, 4, 1, 0, 1, w, 0, 0, 2, 1);
  EXPECT_EQ(at(0, 4), full(max_r(), 0, max_b()));
  if (is565()) {
    EXPECT_EQ(at(0, 4), 0xF81Fu);
  }

  // Brightness on full channels: trunc(s_c f), the destination not read.
  const int b = solid(kRow, 1, white());
  fill_back(c5(3, 3, 3));
  kuDraw::Brightness(0, 5, 0.5f, b, 0, 0, kRow, 1);
  EXPECT_EQ(at(kRow - 1, 5), full(max_r() / 2, max_g() / 2, max_b() / 2));
  kuDraw::BrightnessRGB(0, 6, 1.0f, 0.0f, 0.25f, b, 0, 0, kRow, 1);
  EXPECT_EQ(at(20, 6), full(max_r(), 0, max_b() / 4));
  // A factor above 1 would carry red into the next channel: held at 1.
  kuDraw::Brightness(0, 7, 2.0f, b, 0, 0, kRow, 1);
  EXPECT_EQ(at(20, 7), white());
}

TEST_P(Blend, TransparentSourcePixelsAreNeverWritten) {
  // A sprite of transparent pixels only, through every blit that reads the destination or not.
  const int none = solid(kRow, 3, 0);
  fill_pattern();
  kuDraw::HalfBlend(0, 0, none, 0, 0, kRow, 3);
  kuDraw::AlphaBlend(0, 0, 1.0f, none, 0, 0, kRow, 3);
  kuDraw::CrossFade(0, 0, 31, none, 0, 0, kRow, 3);
  kuDraw::AddBlend(0, 0, none, 0, 0, kRow, 3);
  kuDraw::AddBlendLevel(0, 0, 0.5f, none, 0, 0, kRow, 3);
  kuDraw::Shadow(0, 0, none, 0, 0, kRow, 3);
  kuDraw::MaskChannels(0, 0, 1, 1, 1, none, 0, 0, kRow, 3);
  kuDraw::Brightness(0, 0, 1.0f, none, 0, 0, kRow, 3);
  kuDraw::Darken(0, 0, 31, none, 0, 0, kRow, 3);
  kuDraw::Grey(0, 0, none, 0, 0, kRow, 3);
  kuDraw::Blur(0, 0, 2, none, 0, 0, kRow, 3);
  kuDraw::SmoothEdge(0, 0, none, 0, 0, kRow, 3);
  kuDraw::GradientBlend(0, 0, 1, 1, 1, 0, 0, 1, none, 0, 0, kRow, 3);
  kuDraw::GradientFade(0, 0, 31, 31, 31, 0, 0, 1, none, 0, 0, kRow, 3);
  kuDraw::Displace(0, 0, 1.0f, none, 0, 0, kRow, 3);
  kuDraw::Glow(0, 0, 0, 0, 0, 0xFF, 1, none, 0, 0, kRow, 3);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) { return pattern(x, y); }));
}

TEST_P(Blend, ClipStepsCutTheSourceAtTheClipRectangle) {
  // Column i of the sprite holds red component i + 1.
  std::vector<std::uint32_t> px(20 * 2);
  for (int y = 0; y < 2; ++y) {
    for (int i = 0; i < 20; ++i) px[y * 20 + i] = c5(i + 1, 0, 0);
  }
  const int obj = sprite(20, 2, px);
  fill_back(0);
  kuDraw::SetClip(15, 4, 30, 5);
  // Ten pixels left of the clip rectangle: drawn from the 11th column on, at its left edge; the
  // second row lies below the clip rectangle.
  ASSERT_EQ(kuDraw::CrossFade(5, 4, 31, obj, 0, 0, 20, 2), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) -> std::uint32_t {
    if (y == 4 && x >= 15 && x < 25) return c5(x - 5 + 1, 0, 0);
    return 0;
  }));
  // Wholly right of the clip rectangle: nothing drawn, and 1.
  EXPECT_EQ(kuDraw::HalfBlend(40, 4, obj, 0, 0, 20, 2), 1);
  EXPECT_EQ(at(40, 4), 0u);
}

FX_FORMATS(Blend);

}  // namespace
}  // namespace fx_test

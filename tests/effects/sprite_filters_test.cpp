// Golden pixels of the gradients, SmoothEdge, Blur, Displace and Glow, in every pixel format.
#include "effects_fixture.h"

namespace fx_test {
namespace {

using Filters = Fx;

TEST_P(Filters, GradientBlendReachesFullOpacityAtColumn32) {
  const int obj = solid(40, 2, white());
  fill_back(0);
  // Weight 0, horizontal, start 0, step 1: the destination weight falls by 1/32 from column 1.
  ASSERT_EQ(kuDraw::GradientBlend(0, 0, 0.0f, 0.0f, 0.0f, 0, 0, 1, obj, 0, 0, 40, 2), 1);
  for (int y = 0; y < 2; ++y) {
    for (int i = 0; i < 40; ++i) {
      const unsigned n = std::min(i, 32);  // source weight n / 32
      EXPECT_EQ(at(i, y), full(max_r() * n / 32, max_g() * n / 32, max_b() * n / 32))
          << "column " << i << " row " << y;
    }
  }
  EXPECT_EQ(at(0, 0), 0u) << "column 0 fully transparent";
  EXPECT_EQ(at(32, 1), white()) << "full opacity at column 32";
}

TEST_P(Filters, GradientBlendVerticalKeepsOneWeightPerChannel) {
  const int obj = solid(1, 40, white());
  fill_back(0);
  // Weights (0.5, 0.25, 0), vertical, start 0, step 2: every second row from row 2 the
  // destination weights (0.5, 0.75, 1) fall by 1/32, red's stops at 0 after 16 steps.
  ASSERT_EQ(kuDraw::GradientBlend(3, 2, 0.5f, 0.25f, 0.0f, 1, 0, 2, obj, 0, 0, 1, 40), 1);
  for (int j = 0; j < 40; ++j) {
    const unsigned n = static_cast<unsigned>(j / 2);  // steps taken by row j
    const unsigned r = std::min(32u, 16 + n), g = std::min(32u, 8 + n), b = std::min(32u, n);
    EXPECT_EQ(at(3, 2 + j), full(max_r() * r / 32, max_g() * g / 32, max_b() * b / 32))
        << "row " << j;
  }
}

TEST_P(Filters, GradientCountsTransparentColumnsAndStartsAfterStart) {
  // Columns 0..9 transparent; start 4, step 3: falls after columns 7, 10, 13, ...
  std::vector<std::uint32_t> px(24);
  for (int i = 0; i < 24; ++i) px[i] = i < 10 ? 0 : c5(31, 31, 31);
  const int obj = sprite(24, 1, px);
  fill_back(0);
  ASSERT_EQ(kuDraw::GradientFade(0, 0, 0, 0, 0, 0, 4, 3, obj, 0, 0, 24, 1), 1);
  for (int i = 0; i < 24; ++i) {
    // Level after column i: one for every third column past 4, counting transparent ones.
    const unsigned lvl = i > 4 ? static_cast<unsigned>((i - 4) / 3) : 0;
    EXPECT_EQ(at(i, 0), i < 10 ? 0u : c5(lvl, lvl, lvl)) << "column " << i;
  }
}

TEST_P(Filters, GradientFadeVerticalCountsRowsWithoutReset) {
  const int obj = solid(3, 12, c5(31, 31, 31));
  fill_back(c5(0, 31, 0));
  // Levels (0, 31, 31) rising one every 2 rows after row 2; the green channel already at 31.
  ASSERT_EQ(kuDraw::GradientFade(0, 0, 0, 31, 31, 1, 2, 2, obj, 0, 0, 3, 12), 1);
  for (int j = 0; j < 12; ++j) {
    // k_R = 31 - falls, red = max(0, 31 - k) + max(0, 0 - (31 - k)) = falls.
    const unsigned falls = j > 2 ? static_cast<unsigned>((j - 2) / 2) : 0;
    EXPECT_EQ(at(1, j), c5(falls, 31, 31)) << "row " << j;
  }
}

TEST_P(Filters, SmoothEdgeLeavesASolidSpriteAndAveragesItsOutline) {
  fill_pattern();
  std::vector<std::uint32_t> px(6 * 4);
  for (int i = 0; i < 24; ++i) px[i] = c5(i + 1, 31 - i, 7);
  const int obj = sprite(6, 4, px);
  ASSERT_EQ(kuDraw::SmoothEdge(10, 10, obj, 0, 0, 6, 4), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) {
    if (x >= 10 && x < 16 && y >= 10 && y < 14) return px[(y - 10) * 6 + (x - 10)];
    return pattern(x, y);
  }));

  // A plus sign: its centre has no transparent neighbour, each arm three (two at the corners of
  // the region count only where they lie inside it).
  const std::uint32_t S = c5(30, 0, 9), D = c5(0, 12, 3);
  const int plus = sprite(3, 3, {0, S, 0, S, S, S, 0, S, 0});
  fill_back(D);
  ASSERT_EQ(kuDraw::SmoothEdge(0, 0, plus, 0, 0, 3, 3), 1);
  // Top arm (1, 0): left and right transparent, no row above: (S + 2D) / 3.
  EXPECT_EQ(at(1, 0), c5(30 / 3, 24 / 3, 15 / 3));
  // Left arm (0, 1): no column to the left; above and below transparent: (S + 2D) / 3 too.
  EXPECT_EQ(at(0, 1), c5(10, 8, 5));
  EXPECT_EQ(at(1, 1), S) << "centre copied unchanged";
  EXPECT_EQ(at(0, 0), D) << "transparent corner untouched";
  // One arm inside a wider region: (1, 0) of a 1 x 1 region has no neighbours in the region.
  fill_back(D);
  kuDraw::SmoothEdge(5, 5, plus, 1, 0, 2, 1);
  EXPECT_EQ(at(5, 5), S);
}

TEST_P(Filters, BlurBlocksAtTheRegionEdges) {
  // Red components; (2, 1) transparent (counts as black).
  const int obj = sprite(3, 2,
                         {c5(4, 0, 0), c5(8, 0, 0), c5(12, 0, 0),  //
                          c5(16, 0, 0), c5(20, 0, 0), 0});
  fill_back(c5(0, 0, 31));
  ASSERT_EQ(kuDraw::Blur(0, 0, 2, obj, 0, 0, 3, 2), 1);
  // Size 2: (0, 0) = (4 + 8 + 16 + 20) / 4 = 12; (1, 0) = (8 + 12 + 20 + 0) / 4 = 10; (2, 0) and
  // the bottom row take the block moved back inside the region.
  EXPECT_EQ(at(0, 0), c5(12, 0, 0));
  EXPECT_EQ(at(1, 0), c5(10, 0, 0));
  EXPECT_EQ(at(2, 0), c5(10, 0, 0));
  EXPECT_EQ(at(0, 1), c5(12, 0, 0));
  EXPECT_EQ(at(1, 1), c5(10, 0, 0));
  EXPECT_EQ(at(2, 1), c5(0, 0, 31)) << "transparent pixel not written";

  // Size 3 on 4 x 3: every block covers the three rows; columns 1..3 share the last block.
  std::vector<std::uint32_t> px;
  for (int v = 1; v <= 12; ++v) px.push_back(c5(v, 0, 31));
  const int grid = sprite(4, 3, px);
  ASSERT_EQ(kuDraw::Blur(10, 10, 3, grid, 0, 0, 4, 3), 1);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(at(10, 10 + j), c5(54 / 9, 0, 31)) << "row " << j;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(at(10 + i, 10 + j), c5(63 / 9, 0, 31)) << i << "," << j;
  }
  // A block larger than the region averages what lies inside it: 3 x 2 with size 3 and size 50.
  for (int size : {3, 50}) {
    fill_back(0);
    ASSERT_EQ(kuDraw::Blur(0, 0, size, obj, 0, 0, 3, 2), 1);
    EXPECT_EQ(at(0, 0), c5(60 / 6, 0, 0)) << size;
    EXPECT_EQ(at(1, 1), c5(10, 0, 0)) << size;
  }
  // Size 1 copies the 5-bit colour; size 0 draws nothing.
  fill_back(0);
  kuDraw::Blur(0, 0, 1, obj, 0, 0, 3, 2);
  EXPECT_EQ(at(1, 1), c5(20, 0, 0));
  fill_back(0);
  EXPECT_EQ(kuDraw::Blur(0, 0, 0, obj, 0, 0, 3, 2), 1);
  EXPECT_EQ(at(1, 1), 0u);
}

TEST_P(Filters, DisplacePullsPixelsUpWhereTheMapIsRed) {
  // Back-buffer column 3 holds D0..D5 in rows 0..5.
  auto D = [&](int j) { return c5(0, 5 * j, 31 - j); };
  fill_back(0);
  for (int j = 0; j < 6; ++j) set(3, j, D(j));
  // Map red per row (a = 1.0, k = 0): 2, transparent, 1, 5 (reaches past the region), 1, 1.
  const int map =
      sprite(1, 6, {c5(2, 0, 0), 0, c5(1, 0, 0), c5(5, 0, 0), c5(1, 0, 0), c5(1, 0, 0)});
  ASSERT_EQ(kuDraw::Displace(3, 0, 1.0f, map, 0, 0, 1, 6), 1);
  EXPECT_EQ(at(3, 0), D(2));
  EXPECT_EQ(at(3, 1), D(1));
  EXPECT_EQ(at(3, 2), D(3));
  EXPECT_EQ(at(3, 3), D(3)) << "v = 5 >= h - j = 3: no pull";
  EXPECT_EQ(at(3, 4), D(5));
  EXPECT_EQ(at(3, 5), D(5)) << "last row has nothing below inside the region";
  // a = 0.5: k = trunc(31 - 15.5) = 15; red 17 pulls 2 rows, red 15 none.
  for (int j = 0; j < 6; ++j) set(3, j, D(j));
  const int half = sprite(1, 2, {c5(17, 0, 0), c5(15, 0, 0)});
  kuDraw::Displace(3, 0, 0.5f, half, 0, 0, 1, 2);
  EXPECT_EQ(at(3, 0), D(0)) << "2 rows reach past a region of 2";
  kuDraw::Displace(3, 0, 0.5f, half, 0, 0, 1, 1);
  EXPECT_EQ(at(3, 0), D(0)) << "region of 1 row";
  const int tall = sprite(1, 4, {c5(17, 0, 0), c5(15, 0, 0), c5(15, 0, 0), c5(15, 0, 0)});
  kuDraw::Displace(3, 0, 0.5f, tall, 0, 0, 1, 4);
  EXPECT_EQ(at(3, 0), D(2));
  EXPECT_EQ(at(3, 1), D(1));
}

TEST_P(Filters, GlowWithoutDirectionsDrawsTheSourceAndTakesOneRandomEntryPerPixel) {
  const std::uint32_t S = c5(31, 31, 31);
  const int obj = sprite(4, 2, {S, 0, S, S, 0, S, 0, S});
  fill_back(0);
  kuDraw::effects::random_effects.glow = 0;
  ASSERT_EQ(kuDraw::Glow(0, 0, 0, 0, 0, 0, 1, obj, 0, 0, 4, 2), 1);
  EXPECT_EQ(kuDraw::effects::random_effects.glow, 5) << "one entry per opaque pixel";
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) -> std::uint32_t {
    const bool opaque[8] = {1, 0, 1, 1, 0, 1, 0, 1};
    return x < 4 && y < 2 && opaque[y * 4 + x] ? S : 0;
  }));
  // draw = 0: nothing drawn, the position still moves on.
  fill_back(0);
  kuDraw::Glow(0, 0, 0, 0, 0, 0, 0, obj, 0, 0, 4, 2);
  EXPECT_EQ(kuDraw::effects::random_effects.glow, 10);
  EXPECT_EQ(at(0, 0), 0u);
}

TEST_P(Filters, GlowRaysFadeOneLevelAPixelAndStopAtTheClipRectangle) {
  const int dot = solid(1, 1, c5(31, 8, 0));
  kuDraw::tables.random[0] = 0;
  kuDraw::tables.random[1] = 2;
  fill_back(0);
  kuDraw::effects::random_effects.glow = 0;
  // Right and up from (10, 30), not drawing the source; random 0.
  ASSERT_EQ(kuDraw::Glow(10, 30, 0, 0, 0, kuDraw::kGlowRight | kuDraw::kGlowUp, 0, dot, 0, 0, 1, 1),
            1);
  // Step t: components (31 - 1 - t, 8 - 1 - t, 0): the right ray lands on (10 + t, 30), the up
  // ray on (10, 29 - t); t = 0 of the right ray is the pixel itself.
  for (int t = 0; t <= 30; ++t) {
    const unsigned r = 30 - t, g = t < 7 ? 7 - t : 0;
    EXPECT_EQ(at(10 + t, 30), c5(r, g, 0)) << "right, t " << t;
    if (29 - t >= 0) {
      EXPECT_EQ(at(10, 29 - t), c5(r, g, 0)) << "up, t " << t;
    }
  }
  EXPECT_EQ(at(9, 30), 0u);
  EXPECT_EQ(at(10, 31), 0u);
  // Random 2 and shifts (1, 0, 0): red (31 >> 1) - 2 = 13, green 8 - 2 = 6; rays inside the clip
  // rectangle only; the diagonal down-left ray (X - t, Y + t + 1).
  fill_back(0);
  kuDraw::SetClip(0, 0, 12, 34);
  kuDraw::Glow(10, 30, 1, 0, 0, kuDraw::kGlowRight | kuDraw::kGlowDownLeft, 0, dot, 0, 0, 1, 1);
  EXPECT_EQ(kuDraw::effects::random_effects.glow, 2);
  EXPECT_EQ(at(10, 30), c5(12, 5, 0));
  EXPECT_EQ(at(11, 30), c5(11, 4, 0));
  EXPECT_EQ(at(12, 30), 0u) << "outside the clip rectangle";
  EXPECT_EQ(at(10, 31), c5(12, 5, 0));
  EXPECT_EQ(at(9, 32), c5(11, 4, 0));
  EXPECT_EQ(at(8, 33), c5(10, 3, 0));
  EXPECT_EQ(at(7, 34), 0u) << "below the clip rectangle";
  // Rays add onto what is there, each sum limited to 31.
  fill_back(c5(25, 31, 3));
  kuDraw::SetClip(0, 0, kWidth, kHeight);
  kuDraw::effects::random_effects.glow = 0;
  kuDraw::Glow(10, 30, 0, 0, 0, kuDraw::kGlowLeft, 1, dot, 0, 0, 1, 1);
  // (10, 30): the source, then t = 0 of the left ray adds (30, 7, 0).
  EXPECT_EQ(at(10, 30), c5(31, 15, 0));
  EXPECT_EQ(at(9, 30), c5(31, 31, 3));
  EXPECT_EQ(at(0, 30), c5(31, 31, 3));
  // A ray goes on while any component is above 0: red 3 is spent after two steps, blue 9 lights
  // the down ray (10, 31 + t) for t = 0 .. 7 and stops at t = 8.
  const int violet = solid(1, 1, c5(3, 0, 9));
  fill_back(0);
  kuDraw::effects::random_effects.glow = 0;
  kuDraw::Glow(10, 30, 0, 0, 0, kuDraw::kGlowDown, 0, violet, 0, 0, 1, 1);
  for (int t = 0; t <= 8; ++t) {
    const unsigned r = t < 2 ? 2 - t : 0, b = 8 - t;
    EXPECT_EQ(at(10, 31 + t), c5(r, 0, b)) << "down, t " << t;
  }
  EXPECT_EQ(at(10, 30), 0u) << "not drawn, and no left or right ray";
}

TEST_P(Filters, GlowPositionWrapsToTheStartAfterTheLastEntry) {
  const int two = sprite(1, 2, {c5(10, 0, 0), c5(10, 0, 0)});
  kuDraw::tables.random[9999] = 2;
  kuDraw::tables.random[0] = 0;
  kuDraw::effects::random_effects.glow = 9999;
  fill_back(0);
  kuDraw::Glow(5, 5, 0, 0, 0, kuDraw::kGlowRight, 0, two, 0, 0, 1, 2);
  EXPECT_EQ(kuDraw::effects::random_effects.glow, 1);
  EXPECT_EQ(at(5, 5), c5(7, 0, 0)) << "entry 9999: 10 - 2 - 1";
  EXPECT_EQ(at(5, 6), c5(9, 0, 0)) << "entry 0: 10 - 0 - 1";
}

FX_FORMATS(Filters);

}  // namespace
}  // namespace fx_test

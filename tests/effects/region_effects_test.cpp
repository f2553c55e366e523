// Golden pixels of the screen-region effects: smoke, area blur, noise, zoom and circle mosaic,
// with the random-table positions that persist between calls.
#include "effects_fixture.h"

namespace fx_test {
namespace {

using Regions = Fx;
using kuDraw::effects::random_effects;

void fill_random(std::uint8_t v) {
  for (std::uint8_t& e : kuDraw::tables.random) e = v;
}

TEST_P(Regions, TheRandomAndThirdsTablesExistInEveryFormat) {
  EXPECT_TRUE(kuDraw::tables.built_shared);
  EXPECT_EQ(kuDraw::tables.built_16bit, !is8888());
  int seen[3] = {0, 0, 0};
  for (std::uint8_t v : kuDraw::tables.random) {
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  EXPECT_GT(seen[0], 3000);
  EXPECT_GT(seen[1], 3000);
  EXPECT_GT(seen[2], 3000);
}

TEST_P(Regions, SmokeOnARegionBelowThreeByThreeChangesNothing) {
  fill_pattern();
  EXPECT_EQ(kuDraw::Smoke(5, 5, 2, 10), 1);
  EXPECT_EQ(kuDraw::Smoke(5, 5, 10, 2), 1);
  EXPECT_EQ(kuDraw::SmokeFade(1, 1, 1, 5, 5, 0, 0), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) { return pattern(x, y); }));
  EXPECT_EQ(random_effects.smoke, 0);
}

TEST_P(Regions, SmokeRisesOneRowWhereTheTableSaysCopy) {
  // Table all 0: the run counter (1) is never below it, so every interior pixel takes the one
  // below it and the position advances once per pixel.
  fill_random(0);
  fill_pattern();
  ASSERT_EQ(kuDraw::Smoke(10, 10, 6, 5), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) {
    // Rows 1..3 (j = 1..h - 2) and columns 1..4 of the region take the pixel one row below.
    if (x >= 11 && x <= 14 && y >= 11 && y <= 13) return pattern(x, y + 1);
    return pattern(x, y);
  }));
  EXPECT_EQ(random_effects.smoke, 12);
  EXPECT_EQ(random_effects.smoke_run, 0);
}

TEST_P(Regions, SmokeBlursWhileTheRunCounterIsBelowTheTableValue) {
  // Table all 2: run 1 < 2 blurs, run 2 copies and restarts; the counter carries on across rows
  // and calls. Uniform 5-bit colours keep the average exact: columns of two colours.
  fill_random(2);
  const std::uint32_t A = c5(8, 16, 4), B = c5(16, 0, 28);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) set(x, y, y >= 12 ? B : A);
  }
  ASSERT_EQ(kuDraw::Smoke(0, 8, 5, 6), 1);
  // Pixels in order (j, i) for j = 1..4, i = 1..3: blur, copy, blur, copy, ...
  int n = 0;
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 3; ++i, ++n) {
      const int py = 8 + 1 + j;  // the pixel below, P
      std::uint32_t want;
      if (n % 2 == 0) {
        // The average of P's four neighbours, none written yet in this call (the one above P is
        // the pixel being written): how many of them lie in the B rows decides it.
        auto in_b = [](int y) { return y >= 12 ? 1u : 0u; };
        const unsigned nb = 2 * in_b(py) + in_b(py - 1) + in_b(py + 1), na = 4 - nb;
        want = c5((8 * na + 16 * nb) / 4, (16 * na) / 4, (4 * na + 28 * nb) / 4);
      } else {
        want = py >= 12 ? B : A;
      }
      EXPECT_EQ(at(i, 8 + j), want) << "pixel " << n << " at (" << i << ", " << 8 + j << ")";
    }
  }
  EXPECT_EQ(random_effects.smoke, 6) << "one advance per copied pixel";
  EXPECT_EQ(random_effects.smoke_run, 0) << "the last pixel copied";
  // The counter carries into the next call: its first pixel blurs (run 1), the next copies.
  // P = (1, 2); its left neighbour is B.
  fill_back(A);
  set(0, 2, B);
  kuDraw::Smoke(0, 0, 4, 3);
  EXPECT_EQ(at(1, 1), c5((8 * 3 + 16) / 4, 12, (4 * 3 + 28) / 4));
  EXPECT_EQ(at(2, 1), A);
  // SmokeFade keeps a position and a counter of its own.
  EXPECT_EQ(random_effects.smoke_fade, 0);
  EXPECT_EQ(random_effects.smoke_fade_run, 0);
}

TEST_P(Regions, SmokeFadeLowersTheFlaggedChannelsOfBlurredPixels) {
  fill_random(2);
  fill_back(c5(10, 0, 20));
  ASSERT_EQ(kuDraw::SmokeFade(1, 1, 0, 0, 0, 3, 3), 1);
  // One interior pixel, blurred (run 1 < 2): (10, 0, 20) with red lowered, green at 0 stays.
  EXPECT_EQ(at(1, 1), c5(9, 0, 20));
  EXPECT_EQ(random_effects.smoke_fade_run, 1);
  EXPECT_EQ(random_effects.smoke, 0);
}

TEST_P(Regions, SmokePositionWrapsToARandomEntryBelow1000) {
  fill_random(0);
  fill_pattern();
  random_effects.smoke = 9998;
  std::srand(77);
  ASSERT_EQ(kuDraw::Smoke(0, 0, 5, 3), 1);  // three interior pixels, each advancing
  std::srand(77);
  const int restart = std::rand() % 1000;
  EXPECT_EQ(random_effects.smoke, restart + 1);
}

TEST_P(Regions, BlurAreaLeavesAUniformRegionAndBlursInPlace) {
  fill_back(c5(12, 30, 5));
  ASSERT_EQ(kuDraw::BlurArea(3, 3, 20, 15), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int, int) { return c5(12, 30, 5); }));

  // A 4 x 3 region: (1, 1) averages its original neighbours, (2, 1) sees (1, 1) already blurred.
  fill_back(0);
  set(1, 0, c5(8, 0, 0));
  set(0, 1, c5(16, 0, 0));
  set(2, 1, c5(4, 0, 0));
  set(1, 2, c5(12, 0, 0));
  set(3, 1, c5(0, 0, 20));
  ASSERT_EQ(kuDraw::BlurArea(0, 0, 4, 3), 1);
  EXPECT_EQ(at(1, 1), c5((8 + 16 + 4 + 12) / 4, 0, 0));
  EXPECT_EQ(at(2, 1), c5(10 / 4, 0, 20 / 4));
  EXPECT_EQ(at(3, 1), c5(0, 0, 20)) << "the region's edge is not blurred";
  // BlurAreaFade: blue lowered by one where above 0.
  fill_back(c5(4, 4, 4));
  kuDraw::BlurAreaFade(1, 0, 1, 0, 0, 3, 3);
  EXPECT_EQ(at(1, 1), c5(3, 4, 3));
}

TEST_P(Regions, NoiseAddsTheShiftedTableValuesLimitedTo31) {
  const std::uint8_t seq[6] = {0, 1, 2, 2, 1, 0};
  for (int i = 0; i < 6; ++i) kuDraw::tables.random[i] = seq[i];
  fill_back(c5(20, 0, 31));
  ASSERT_EQ(kuDraw::Noise(3, 1, 1, 3, 2), 1);
  // Shift 3 adds 0, 8 or 16, row by row.
  for (int n = 0; n < 6; ++n) {
    const unsigned add = seq[n] << 3;
    EXPECT_EQ(at(1 + n % 3, 1 + n / 3), c5(std::min(31u, 20 + add), add, 31)) << "pixel " << n;
  }
  EXPECT_EQ(at(0, 1), c5(20, 0, 31));
  EXPECT_EQ(random_effects.noise, 6);
  // The position persists: the next call goes on at entry 6.
  kuDraw::tables.random[6] = 2;
  fill_back(0);
  kuDraw::Noise(0, 0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), c5(2, 2, 2));
  // NoiseRGB: only green, its own position (0: value 0, then 1).
  fill_back(0);
  kuDraw::NoiseRGB(0, 1, 0, 2, 0, 0, 2, 1);
  EXPECT_EQ(at(0, 0), 0u);
  EXPECT_EQ(at(1, 0), c5(0, 4, 0));
  EXPECT_EQ(random_effects.noise_rgb, 2);
  EXPECT_EQ(random_effects.noise, 7);
  // Red and blue only (entry 2: value 2, shift 1 adds 4); green keeps its 5.
  fill_back(c5(3, 5, 30));
  kuDraw::NoiseRGB(1, 0, 1, 1, 0, 0, 1, 1);
  EXPECT_EQ(at(0, 0), c5(7, 5, 31));
}

TEST_P(Regions, Zoom2CoversTwiceTheRegionFromItsCorner) {
  open_display(256, 128);
  auto P = [&](int x, int y) { return c5(x % 31 + 1, y % 32, (x / 31) * 4 + y / 32); };
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) set(x, y, P(x, y));
  }
  ASSERT_EQ(kuDraw::Zoom2(0, 0, 100, 50, 0), 1);
  EXPECT_TRUE(test_support::pixels_are(
      back(), [&](int x, int y) { return x < 200 && y < 100 ? P(x / 2, y / 2) : P(x, y); }));
  // Dots: only the top-left pixel of each block; the others show what the Buffer sprite held.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) set(x, y, P(x, y));
  }
  const std::uint32_t held = c5(0, 31, 0);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) put_pixel(object(0), x, y, held);
  }
  ASSERT_EQ(kuDraw::Zoom4(10, 5, 20, 10, 1), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) {
    if (x < 10 || x >= 90 || y < 5 || y >= 45) return P(x, y);
    const int bx = (x - 10) % 4, by = (y - 5) % 4;
    return bx < 2 && by < 2 ? P(10 + (x - 10) / 4, 5 + (y - 5) / 4) : held;
  }));
}

TEST_P(Regions, ZoomRegionsAreCutToTheBufferAndTheWorkSurface) {
  fill_pattern();
  // Larger than half the work surface (64 x 48): cut to 32 x 24, drawn from (0, 0).
  ASSERT_EQ(kuDraw::Zoom2(0, 0, 1000, 1000, 0), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) { return pattern(x / 2, y / 2); }));
  fill_pattern();
  // Reaching past the bottom right: the part inside, enlarged, clipped by the blit.
  ASSERT_EQ(kuDraw::Zoom4(60, 40, 100, 100, 0), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) {
    return x >= 60 && y >= 40 ? pattern(60 + (x - 60) / 4, 40 + (y - 40) / 4) : pattern(x, y);
  }));
}

TEST_P(Regions, CircleMosaicCells) {
  fill_pattern();
  // Cells of 1 are their own pixels.
  ASSERT_EQ(kuDraw::CircleMosaic(30, 20, 15, 1), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) { return pattern(x, y); }));
  // Centre (1, 1) near the top-left corner, radius 3, cells of 2: offsets start at -1, so the
  // cells are (-1, -1), (1, -1), (-1, 1), (1, 1), all inside the circle.
  ASSERT_EQ(kuDraw::CircleMosaic(1, 1, 3, 2), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) {
    if (x < 4 && y < 4) return pattern(x / 2 * 2, y / 2 * 2);
    return pattern(x, y);
  }));
  // Radius 2: in cell (1, -1) (colour of (2, 0)) only the offsets with trunc(distance) < 2 take
  // it: (1, -1) and (1, 0), not (2, -1) nor (2, 0).
  fill_pattern();
  kuDraw::CircleMosaic(1, 1, 2, 2);
  EXPECT_EQ(at(2, 1), pattern(2, 0));
  EXPECT_EQ(at(3, 0), pattern(3, 0));
  EXPECT_EQ(at(3, 1), pattern(3, 1));
  // Near the bottom-right corner the cells stop at the screen's edges.
  fill_pattern();
  ASSERT_EQ(kuDraw::CircleMosaic(kWidth - 2, kHeight - 2, 3, 2), 1);
  // Cell (1, 1) of colour (63, 47) is cut to that one pixel; cell (-1, -1) covers (61..62, 45..46).
  EXPECT_EQ(at(kWidth - 1, kHeight - 1), pattern(kWidth - 1, kHeight - 1));
  EXPECT_EQ(at(kWidth - 2, kHeight - 2), pattern(kWidth - 3, kHeight - 3));
  EXPECT_EQ(at(kWidth - 3, kHeight - 2), pattern(kWidth - 3, kHeight - 3));
  // A cell below one pixel does nothing.
  fill_pattern();
  EXPECT_EQ(kuDraw::CircleMosaic(30, 20, 10, 0), 1);
  EXPECT_EQ(kuDraw::CircleMosaic(30, 20, 10, -4), 1);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) { return pattern(x, y); }));
}

FX_FORMATS(Regions);

}  // namespace
}  // namespace fx_test

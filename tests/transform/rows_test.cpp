// Row effects: every row drawn through the keyed (or opaque) blit where the formulas put it, and
// each effect's animation advanced by frame time from call to call.
#include <cstdlib>
#include <vector>

#include "transform/transform_fixture.h"

namespace transform_test {
namespace {

using Rows = Transform;

constexpr std::uint32_t kHole = 0;  // the objects' key

// A 6 x 4 sprite with a keyed hole at (1, 2).
std::uint32_t RowPixel(int x, int y) { return x == 1 && y == 2 ? kHole : Named(x, y); }

// Source row `row(k)` drawn at (x + shift(k), y + k) for the destination rows k of `rows`.
struct Placed {
  int y;
  std::vector<int> source_row;  // per destination row from y; -1 = nothing drawn there
  std::vector<int> shift;       // x of each destination row
  int width;
  std::uint32_t (*pixel)(int, int);
  bool opaque = false;
};
Expected Picture(const Placed& p) {
  return [p](int x, int y) -> std::optional<std::uint32_t> {
    const int k = y - p.y;
    if (k < 0 || k >= static_cast<int>(p.source_row.size()) || p.source_row[k] < 0) return {};
    const int i = x - p.shift[k];
    if (i < 0 || i >= p.width || x >= kWidth) return {};
    const std::uint32_t v = p.pixel(i, p.source_row[k]);
    if (v == kHole && !p.opaque) return {};
    return v;
  };
}

TEST_P(Rows, WaveWithoutAmplitudeDrawsThePictureUnchanged) {
  const int s = Sprite(6, 4, RowPixel);
  kuDraw::WaveBlit(40, 10, 0, 3, 50.0f, s, 0, 0, 6, 4, 1);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2, 3}, {40, 40, 40, 40}, 6, RowPixel})));
}

TEST_P(Rows, WavePhaseAdvancesByFrameTime) {
  const int s = Sprite(6, 4, RowPixel);
  kuSystem::shell.frame_time = 1.0f;
  // Period 1: row r at trunc(100 cos((r + phase) degrees)). Phase 0: 100, 99.98, 99.94, 99.86;
  // then 90 per second for one second: 0, -1.75, -3.49, -5.23.
  kuDraw::WaveBlit(20, 10, 100, 1, 90.0f, s, 0, 0, 6, 4, 0);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2, 3}, {120, 119, 119, 119}, 6, RowPixel})));
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveBlit(20, 10, 100, 1, 0.0f, s, 0, 0, 6, 4, 0);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2, 3}, {20, 19, 17, 15}, 6, RowPixel})));
}

TEST_P(Rows, WaveAlternateSignCarriesToTheNextCallAfterAnOddRowCount) {
  const int s = Sprite(6, 4, RowPixel);
  // Period 1000 keeps every row at degree 0: offset 7, times the sign.
  kuDraw::WaveBlit(40, 10, 7, 1000, 0.0f, s, 0, 0, 6, 3, 1);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2}, {47, 33, 47}, 6, RowPixel})));
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveBlit(40, 10, 7, 1000, 0.0f, s, 0, 0, 6, 3, 1);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2}, {33, 47, 33}, 6, RowPixel})));
  // Four rows: the next call starts where this one did. Rows above the clip rectangle still turn
  // the sign.
  kuDraw::SetClip(0, 12, kWidth, kHeight);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveBlit(40, 10, 7, 1000, 0.0f, s, 0, 0, 6, 4, 1);
  EXPECT_TRUE(Shows(Picture({10, {-1, -1, 2, 3}, {0, 0, 47, 33}, 6, RowPixel})));
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveBlit(40, 10, 7, 1000, 0.0f, s, 0, 0, 6, 4, 1);
  EXPECT_TRUE(Shows(Picture({10, {-1, -1, 2, 3}, {0, 0, 47, 33}, 6, RowPixel})));
}

TEST_P(Rows, WaveScrollMovesThePictureThroughItsRectangle) {
  const int s = Sprite(6, 4, RowPixel);
  kuSystem::shell.frame_time = 1.0f;
  // Scroll speed 1: the scroll goes 0 -> -1 + 4 = 3 -> 2; row r shows source row scroll + r,
  // wrapped back into the rectangle.
  const std::vector<std::vector<int>> shown = {{0, 1, 2, 3}, {3, 0, 1, 2}, {2, 3, 0, 1}};
  for (const auto& rows : shown) {
    back().fill({0, 0, kWidth, kHeight}, kBackground);
    kuDraw::WaveScrollBlit(40, 10, 0, 1, 0.0f, 1.0f, s, 0, 0, 6, 4);
    EXPECT_TRUE(Shows(Picture({10, rows, {40, 40, 40, 40}, 6, RowPixel})));
  }
  // Scrolling the other way: 1 + 1 = 2. With st = 1 row r lands at y + r (y is where source
  // row 0 would land) and shows source row 2 + r, wrapped to st + (2 + r - sb): 3, 1, 2.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveScrollBlit(40, 10, 0, 1, 0.0f, -1.0f, s, 0, 0, 6, 4);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveScrollBlit(40, 10, 0, 1, 0.0f, 0.0f, s, 0, 1, 6, 4);
  EXPECT_TRUE(Shows(Picture({10, {-1, 3, 1, 2}, {40, 40, 40, 40}, 6, RowPixel})));
}

TEST_P(Rows, WaveTileCoversTheBandAndWavesAndScrollsIt) {
  auto tile = [](int x, int y) { return x == 5 && y == 1 ? kHole : Named(x, y); };
  const int s = Sprite(8, 4, tile);
  kuSystem::shell.frame_time = 1.0f;
  // Phase 0: offset = amplitude, so the tiles start at 8k + 3 - 3 = 8k.
  kuDraw::WaveTile(10, 20, 3, 1000, 180.0f, 1.0f, s, 0, 0, 8, 4);
  auto band = [&](int shift, int scroll) {
    return [=](int x, int y) -> std::optional<std::uint32_t> {
      if (y < 10 || y >= 20) return {};
      const std::uint32_t v = tile(((x + shift) % 8 + 8) % 8, (y - 10 + scroll) % 4);
      if (v == kHole) return {};
      return v;
    };
  };
  EXPECT_TRUE(Shows(band(0, 0)));
  // Phase 180: offset -3, tiles at 8k - 6; scroll 3: band row i shows tile row (i + 3) mod 4.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveTile(10, 20, 3, 1000, 0.0f, 0.0f, s, 0, 0, 8, 4);
  EXPECT_TRUE(Shows(band(6, 3)));
}

TEST_P(Rows, WaveTileWithPeriodZeroWavesByTheBandRow) {
  // Period 0 takes the band row itself as the degree, as period 1 would: row i's tiles start at
  // trunc(100 cos(i degrees)) - 100, i.e. 0, then -1 for rows 1 .. 8, then -2 (98.77) for row 9.
  auto tile = [](int x, int y) { return x == 5 && y == 1 ? kHole : Named(x, y); };
  const int s = Sprite(8, 4, tile);
  kuDraw::WaveTile(10, 20, 100, 0, 0.0f, 0.0f, s, 0, 0, 8, 4);
  const int shift[10] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -2};
  EXPECT_TRUE(Shows([&](int x, int y) -> std::optional<std::uint32_t> {
    if (y < 10 || y >= 20) return {};
    const std::uint32_t v = tile(((x - shift[y - 10]) % 8 + 8) % 8, (y - 10) % 4);
    if (v == kHole) return {};
    return v;
  }));
}

TEST_P(Rows, TileScrollAtSpeedZeroCoversTheScreenFromTheOrigin) {
  auto tile = [](int x, int y) { return x == 2 && y == 3 ? kHole : Named(x, y); };
  const int s = Sprite(8, 6, tile);
  auto grid = [&](int ox, int oy) {
    return [=](int x, int y) -> std::optional<std::uint32_t> {
      const std::uint32_t v = tile((x + ox) % 8, (y + oy) % 6);
      if (v == kHole) return {};
      return v;
    };
  };
  kuDraw::TileScroll(0.0f, 0.0f, s, 0, 0, 8, 6);
  EXPECT_TRUE(Shows(grid(0, 0)));
  // Speeds -3 and 2 for one second: x -3; y 2 is above 0 and drops to 2 - 6 = -4.
  kuSystem::shell.frame_time = 1.0f;
  kuDraw::TileScroll(-3.0f, 2.0f, s, 0, 0, 8, 6);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::TileScroll(-6.0f, 2.0f, s, 0, 0, 8, 6);
  EXPECT_TRUE(Shows(grid(3, 4)));
  // Then x -3 - 6 = -9 is below -8 and comes back to -1; y -4 + 2 = -2.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::TileScroll(0.0f, 0.0f, s, 0, 0, 8, 6);
  EXPECT_TRUE(Shows(grid(1, 2)));
  // Twice -10: -11 comes back to -3, then -13 to -5; the 22 tiles from -5 still reach the right
  // edge (an offset left at -21 would leave the last columns bare).
  kuDraw::TileScroll(-10.0f, 0.0f, s, 0, 0, 8, 6);
  kuDraw::TileScroll(-10.0f, 0.0f, s, 0, 0, 8, 6);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::TileScroll(0.0f, 0.0f, s, 0, 0, 8, 6);
  EXPECT_TRUE(Shows(grid(5, 2)));
}

TEST_P(Rows, MosaicRepeatsEveryStepthRow) {
  const int s = Sprite(6, 7, RowPixel);
  kuDraw::MosaicBlit(40, 10, 1, s, 0, 0, 6, 7);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2, 3, 4, 5, 6}, std::vector<int>(7, 40), 6, RowPixel})));
  // Step 3: the last group runs two rows past the picture.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::MosaicBlit(40, 10, 3, s, 0, 0, 6, 7);
  EXPECT_TRUE(Shows(Picture({10, {0, 0, 0, 3, 3, 3, 6, 6, 6}, std::vector<int>(9, 40), 6, RowPixel})));
  // Groups start at st.
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::MosaicBlit(40, 10, 3, s, 0, 1, 6, 7);
  EXPECT_TRUE(Shows(Picture({10, {1, 1, 1, 4, 4, 4}, std::vector<int>(6, 40), 6, RowPixel})));
}

TEST_P(Rows, ScanlinesDrawEveryStepthRowButTheFirst) {
  const int s = Sprite(6, 7, RowPixel);
  struct Case {
    int step;
    std::vector<int> rows;
  } cases[] = {{2, {-1, -1, 2, -1, 4, -1, 6}},
               {1, {-1, 1, 2, 3, 4, 5, 6}},
               {3, {-1, -1, -1, 3, -1, -1, 6}},
               {-1, {-1, 1, 2, 3, 4, 5, 6}},
               {0, {}}};
  for (const Case& c : cases) {
    back().fill({0, 0, kWidth, kHeight}, kBackground);
    kuDraw::ScanlineBlit(40, 10, c.step, s, 0, 0, 6, 7);
    EXPECT_TRUE(Shows(Picture({10, c.rows, std::vector<int>(7, 40), 6, RowPixel}))) << c.step;
  }
}

TEST_P(Rows, NegativeScanlineStepsLeaveRandomGaps) {
  const int s = Sprite(6, 40, Named);
  // The rows the formula gives for the generator's sequence: st + rand() % 4 + 1, then
  // + rand() % 4 + 1 while below sb.
  std::srand(1234);
  std::vector<int> rows(40, -1);
  for (int r = std::rand() % 4 + 1; r < 40; r += std::rand() % 4 + 1) rows[r] = r;
  std::srand(1234);
  kuDraw::ScanlineBlit(40, 10, -4, s, 0, 0, 6, 40);
  EXPECT_TRUE(Shows(Picture({10, rows, std::vector<int>(40, 40), 6, Named})));
}

TEST_P(Rows, JitterWithoutAmountIsOnePlainBlitAndOtherwiseShiftsEveryRow) {
  const int s = Sprite(6, 4, RowPixel);
  kuDraw::JitterBlit(40, 10, 0, s, 0, 0, 6, 4);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2, 3}, {40, 40, 40, 40}, 6, RowPixel})));
  kuDraw::JitterBlit(40, 10, -5, s, 0, 0, 6, 4);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2, 3}, {40, 40, 40, 40}, 6, RowPixel})));
  // Amount 3: row r at x + rand() % 6 - 3.
  std::srand(99);
  std::vector<int> shift;
  for (int r = 0; r < 4; ++r) shift.push_back(40 + std::rand() % 6 - 3);
  std::srand(99);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::JitterBlit(40, 10, 3, s, 0, 0, 6, 4);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2, 3}, shift, 6, RowPixel})));
}

// RollBlit with H = 5 (half 2, cosine period 4 rows): ends trunc(2 + 2 cos((phase + i) x 90)).
TEST_P(Rows, RollRedistributesTheRowsAlongTheRollingCosine) {
  // Rows from the object's top whatever st is; opaque, so the hole at (1, 3) is drawn.
  auto pixel = [](int x, int y) { return x == 1 && y == 3 ? kHole : Named(x, y); };
  const int s = Sprite(6, 5, pixel);
  kuSystem::shell.frame_time = 1.0f;
  // Forward 1.5 rows (drawn outside the clip): phase 1.5, angles 135, 225, 315, 45, 135: ends
  // 0, 0, 3, 3, 0: row 0 takes source row 0, rows 1..3 source row 2, row 4 nothing.
  kuDraw::SetClip(0, 0, 0, 0);
  kuDraw::RollBlit(40, 10, 1, 1.5f, s, 0, 10, 6, 15);
  kuDraw::SetClip(0, 0, kWidth, kHeight);
  kuDraw::RollBlit(40, 10, 1, 0.0f, s, 0, 10, 6, 15);
  EXPECT_TRUE(Shows(Picture({10, {0, 2, 2, 2, -1}, std::vector<int>(5, 40), 6, +pixel, true})));
  // Backward 3 rows: 1.5 - 3 + 5 = 3.5, angles 315, 45, 135, 225, 315: ends 3, 3, 0, 0, 3:
  // row 0 takes source row 0, rows 1..3 source row 4.
  kuDraw::SetClip(0, 0, 0, 0);
  kuDraw::RollBlit(40, 10, 0, 3.0f, s, 0, 10, 6, 15);
  kuDraw::SetClip(0, 0, kWidth, kHeight);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::RollBlit(40, 10, 0, 0.0f, s, 0, 10, 6, 15);
  EXPECT_TRUE(Shows(Picture({10, {0, 4, 4, 4, -1}, std::vector<int>(5, 40), 6, +pixel, true})));
}

TEST_P(Rows, OutsideTheirLimitsTheRowEffectsDrawNothing) {
  const int s = Sprite(6, 4, RowPixel);
  kuDraw::MosaicBlit(40, 10, 0, s, 0, 0, 6, 4);
  kuDraw::MosaicBlit(40, 10, -3, s, 0, 0, 6, 4);
  kuDraw::RollBlit(40, 10, 1, 1.0f, s, 0, 0, 6, 1);
  kuDraw::RollBlit(40, 10, 1, 1.0f, s, 0, 4, 6, 0);
  kuDraw::TileScroll(1.0f, 1.0f, s, 3, 0, 3, 4);
  kuDraw::TileScroll(1.0f, 1.0f, s, 0, 2, 6, 2);
  kuDraw::WaveTile(0, 50, 3, 2, 1.0f, 1.0f, s, 3, 0, 3, 4);
  kuDraw::WaveTile(0, 50, 3, 2, 1.0f, 1.0f, s, 0, 4, 6, 4);
  EXPECT_TRUE(Shows([](int, int) { return std::optional<std::uint32_t>{}; }));
}

TEST_P(Rows, TheEngineResetPutsTheAnimationsBack) {
  int s = Sprite(8, 6, RowPixel);
  kuSystem::shell.frame_time = 1.0f;
  kuDraw::WaveBlit(40, 10, 7, 1000, 0.0f, s, 0, 0, 6, 3, 1);  // sign now -1
  kuDraw::TileScroll(-3.0f, -2.0f, s, 0, 0, 8, 6);           // offsets now -3, -2
  kuDraw::ResetAll();
  ASSERT_EQ(kuDraw::Screen(kWidth, kHeight, 1), 1);
  s = Sprite(8, 6, RowPixel);
  back().fill({0, 0, kWidth, kHeight}, kBackground);
  kuDraw::WaveBlit(40, 10, 7, 1000, 0.0f, s, 0, 0, 6, 3, 1);
  EXPECT_TRUE(Shows(Picture({10, {0, 1, 2}, {47, 33, 47}, 6, RowPixel})));
  kuDraw::TileScroll(0.0f, 0.0f, s, 0, 0, 8, 6);
  EXPECT_EQ(at(0, 0), Named(0, 0));
  EXPECT_EQ(at(9, 7), Named(1, 1));
}

INSTANTIATE_TEST_SUITE_P(Formats, Rows, testing::ValuesIn(kFormats), FormatName);

}  // namespace
}  // namespace transform_test

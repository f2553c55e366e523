// Screen effects drawn by kuDraw::Flip: the pattern type over its ten levels, and types 1 to 12.
#include <filesystem>
#include <vector>

#include "present/present_fixture.h"

namespace present_test {
namespace {

constexpr std::uint32_t kFrame = 0x1234;  // what the game drew into the back buffer

// Pattern frame f (1..10) is filled with its own value; pixel (5, 5) of each is black (keyed).
std::uint32_t PatternColor(int f) { return 0x0841u * f; }

class PatternEffectTest : public PresentTest {
 protected:
  void SetUp() override {
    PresentTest::SetUp();
    int n = kuDraw::CreateObject(640, 48, 2);
    ASSERT_GE(n, 4);
    for (int f = 1; f <= 10; ++f) {
      fill_rect(object(n), {64 * (f - 1), 0, 64 * f, 48}, PatternColor(f));
    }
    for (int f = 1; f <= 10; ++f) test_support::put_pixel(object(n), 64 * (f - 1) + 5, 5, 0);
    kuDraw::presentation.effect.pattern = n;
    kuDraw::presentation.effect.type = 0;
  }

  // One game frame: the back buffer redrawn, then Flip.
  void frame() {
    fill(back(), kFrame);
    kuDraw::Flip();
  }

  // The presented frame: the pattern grid of frame f over 640 x 480, the rest as drawn.
  static testing::AssertionResult ShowsPattern(int f) {
    struct Probe {
      int x, y;
      bool covered;
    };
    const Probe probes[] = {{0, 0, true},     {63, 47, true},   {64, 48, true},  {639, 479, true},
                            {5, 5, false},    {69, 53, false},  {640, 0, false}, {0, 480, false},
                            {799, 599, false}};
    for (const Probe& p : probes) {
      std::uint32_t want = p.covered && f != 0 ? PatternColor(f) : kFrame;
      std::uint32_t got = kuHeadless::presented_pixel(p.x, p.y);
      if (got != want) {
        return testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "): 0x" << std::hex
                                           << got << ", expected 0x" << want;
      }
    }
    return testing::AssertionSuccess();
  }
};

TEST_F(PatternEffectTest, EffectOutDrawsFramesOneToTenThenEnds) {
  kuDraw::EffectOut();
  for (int call = 1; call <= 11; ++call) {
    frame();
    EXPECT_TRUE(ShowsPattern(call <= 10 ? call : 0)) << "call " << call;
    const int level = call < 10 ? call + 1 : 0;
    EXPECT_EQ(kuDraw::presentation.effect.level, level) << "call " << call;
    EXPECT_EQ(kuDraw::presentation.effect.direction, call < 10 ? 1 : 0) << "call " << call;
  }
}

TEST_F(PatternEffectTest, EffectInDrawsFramesTenDownToOne) {
  kuDraw::EffectIn();
  for (int call = 1; call <= 11; ++call) {
    frame();
    EXPECT_TRUE(ShowsPattern(call <= 10 ? 11 - call : 0)) << "call " << call;
  }
  EXPECT_EQ(kuDraw::presentation.effect.level, 0);
}

TEST_F(PatternEffectTest, CallingAgainRestarts) {
  kuDraw::EffectOut();
  frame();
  frame();
  kuDraw::EffectOut();
  frame();
  EXPECT_TRUE(ShowsPattern(1));
  kuDraw::EffectIn();
  frame();
  EXPECT_TRUE(ShowsPattern(10));
}

// The pattern picture loads keyed on black, whatever key rule was set before.
TEST_F(PresentTest, LoadEffectPatternKeysOnBlack) {
  const auto dir = ProgramDirectoryForTest();
  write_bmp((dir / "fade.bmp").string(), 640, 48, [](int x, int y) {
    return x % 64 == 5 && y == 5 ? 0x000000u : 0x0000FFu * std::uint32_t(x / 64 + 1) / 10;
  });
  kuDraw::SetCornerKey();
  const int n = kuDraw::LoadEffectPattern("fade.bmp");
  std::filesystem::remove_all(dir);
  ASSERT_GE(n, 4);
  EXPECT_EQ(kuDraw::presentation.effect.pattern, n);
  EXPECT_EQ(kuDraw::sprites.records[n].color_key, 0);
  EXPECT_FALSE(kuDraw::sprites.corner_key);
  fill(back(), kFrame);
  kuDraw::EffectOut();
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_pixel(0, 0), pixel(object(n), 0, 0));
  EXPECT_NE(pixel(object(n), 0, 0), kFrame);
  EXPECT_EQ(kuHeadless::presented_pixel(5, 5), kFrame);
  EXPECT_EQ(kuHeadless::presented_pixel(69, 53), kFrame);
}

TEST_F(PresentTest, FailedEffectPatternDrawsNothingFromInternalSpriteZero) {
  EXPECT_EQ(kuDraw::LoadEffectPattern("missing.bmp"), 0);
  fill(object(0), 0x07E0);
  fill(back(), kFrame);
  kuDraw::EffectOut();
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_pixel(0, 0), kFrame);
  EXPECT_EQ(kuHeadless::presented_pixel(100, 40), kFrame);
}

// Types 1 to 12 copy out of the Screen sprite (object 1), which holds a picture whose every
// pixel tells its place; the back buffer holds kFrame.
std::uint32_t Picture(int x, int y) {
  return static_cast<std::uint32_t>((x * 53 + y * 997) % 65000 + 2);
}

class ScreenEffectTest : public PresentTest {
 protected:
  void SetUp() override {
    PresentTest::SetUp();
    platform::Surface& screen = object(kuDraw::kObjectScreen);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) test_support::put_pixel(screen, x, y, Picture(x, y));
    }
    fill(back(), kFrame);
  }

  // Draws the effect once at a fixed level (direction 0 keeps it there).
  void draw(int type, int level, int steps) {
    kuDraw::presentation.effect = {level, 0, type, steps, 0};
    kuDraw::Flip();
  }
};

struct InPlaceCase {
  const char* name;
  int type, level, steps;
  bool (*covered)(int x, int y);  // where the picture shows at its own place
};

const InPlaceCase kInPlace[] = {
    {"type 1 level 1 copies no row", 1, 1, 10, [](int, int) { return false; }},
    {"type 1 level 2 copies odd rows", 1, 2, 10, [](int, int y) { return y % 2 == 1; }},
    {"type 1 level 3", 1, 3, 10, [](int, int y) { return y % 3 != 0; }},
    {"type 1 level 10", 1, 10, 10, [](int, int y) { return y % 10 != 0; }},
    // Bands of k + 1 rows every N rows.
    {"type 2 level 4 of 10", 2, 4, 10, [](int, int y) { return y % 10 <= 4; }},
    {"type 2 level 9 of 10 fills", 2, 9, 10, [](int, int) { return true; }},
    {"type 11 level 10 covers the width", 11, 10, 10, [](int, int) { return true; }},
    {"type 11 level 1 covers a tenth", 11, 1, 10, [](int x, int) { return x < 80; }},
    {"type 11 level 5 of 5", 11, 5, 5, [](int, int) { return true; }},
    {"type 12 level 1 covers nothing", 12, 1, 10, [](int, int) { return false; }},
    {"type 12 level 5", 12, 5, 10, [](int x, int) { return x >= 480; }},
    {"type 12 level 10", 12, 10, 10, [](int x, int) { return x >= 80; }},
};

class ScreenEffectInPlaceTest : public ScreenEffectTest,
                                public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(ScreenEffectInPlaceTest, CopiesThePictureWhereTabled) {
  const InPlaceCase& c = GetParam();
  draw(c.type, c.level, c.steps);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) {
    return c.covered(x, y) ? Picture(x, y) : kFrame;
  }));
  EXPECT_EQ(kuHeadless::presented_pixel(0, 1), test_support::get_pixel(back(), 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Types, ScreenEffectInPlaceTest, ::testing::ValuesIn(kInPlace),
                         PRESENT_CASE_NAME);

// One opaque copy of the picture's (sl, st, sr, sb) to (x, y).
struct Copy {
  int x, y, sl, st, sr, sb;
};

struct MovingCase {
  const char* name;
  int type, level, steps;
  std::vector<Copy> copies;
};

// Level 5 of 10: every slide has travelled N - k + 1 = 6 of its ten steps.
const MovingCase kMoving[] = {
    {"type 5 slides up", 5, 5, 10, {{0, -360, 0, 0, 800, 600}}},
    {"type 6 slides down", 6, 5, 10, {{0, 360, 0, 0, 800, 600}}},
    {"type 7 slides left", 7, 5, 10, {{-480, 0, 0, 0, 800, 600}}},
    {"type 8 slides right", 8, 5, 10, {{480, 0, 0, 0, 800, 600}}},
    {"type 9 splits vertically", 9, 5, 10, {{0, -180, 0, 0, 800, 300}, {0, 480, 0, 300, 800, 600}}},
    {"type 10 splits sideways", 10, 5, 10, {{-240, 0, 0, 0, 400, 600}, {640, 0, 400, 0, 800, 600}}},
    {"type 5 at level 10 is in place", 5, 10, 10, {{0, -60, 0, 0, 800, 600}}},
    {"type 8 with seven steps", 8, 3, 7, {{114 * 5, 0, 0, 0, 800, 600}}},
};

class ScreenEffectMovingTest : public ScreenEffectTest,
                               public ::testing::WithParamInterface<MovingCase> {};

TEST_P(ScreenEffectMovingTest, CopiesThePictureToItsOffset) {
  const MovingCase& c = GetParam();
  draw(c.type, c.level, c.steps);
  EXPECT_TRUE(test_support::pixels_are(back(), [&](int x, int y) {
    std::uint32_t v = kFrame;
    for (const Copy& k : c.copies) {
      int sx = x - k.x + k.sl, sy = y - k.y + k.st;
      if (sx >= k.sl && sx < k.sr && sy >= k.st && sy < k.sb) v = Picture(sx, sy);
    }
    return v;
  }));
}

INSTANTIATE_TEST_SUITE_P(Types, ScreenEffectMovingTest, ::testing::ValuesIn(kMoving),
                         PRESENT_CASE_NAME);

// The shaking type shifts every copied row by rand() mod (2 (N - k) + 2) - (N - k + 1): at level
// 8 of 10 by -3 to 2 pixels, each row on its own.
TEST_F(ScreenEffectTest, ShakingRowsStayWithinTheirSpread) {
  std::srand(7);
  draw(3, 8, 10);
  std::vector<int> seen(6, 0);
  for (int y = 0; y < kHeight; ++y) {
    if (y % 8 == 0) {
      EXPECT_EQ(pixel(back(), 400, y), kFrame) << "row " << y;
      continue;
    }
    int found = 99;
    for (int dx = -3; dx <= 2; ++dx) {
      if (pixel(back(), 400, y) == Picture(400 - dx, y)) found = dx;
    }
    ASSERT_NE(found, 99) << "row " << y;
    ++seen[found + 3];
  }
  for (int dx = -3; dx <= 2; ++dx) EXPECT_GT(seen[dx + 3], 0) << "shift " << dx;
}

// What types 2 to 12 do below one step is open: they draw nothing, and the levels run on.
// Type 3 at level N + 1 has no spread to shake by: its rows stay in place.
TEST_F(ScreenEffectTest, DegenerateStepCountsDrawSafely) {
  for (int type = 2; type <= 12; ++type) {
    fill(back(), kFrame);
    kuDraw::presentation.effect = {1, 1, type, 0, 0};
    kuDraw::Flip();
    EXPECT_TRUE(test_support::pixels_are(back(), [](int, int) { return kFrame; })) << "type " << type;
    EXPECT_EQ(kuDraw::presentation.effect.level, 2);
  }
  fill(back(), kFrame);
  draw(3, 6, 5);
  EXPECT_EQ(pixel(back(), 10, 1), Picture(10, 1));
  EXPECT_EQ(pixel(back(), 10, 6), kFrame);
}

}  // namespace
}  // namespace present_test

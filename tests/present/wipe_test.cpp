// Wipes of the clip rectangle: start shapes, opening and closing runs, and their edge cases.
#include <cstdlib>
#include <set>

#include "present/present_fixture.h"

namespace present_test {
namespace {

using kuDraw::WipeRect;

WipeRect Clip() {
  return {kuDraw::clip.left, kuDraw::clip.top, kuDraw::clip.right, kuDraw::clip.bottom};
}

testing::AssertionResult SameRect(const WipeRect& got, const WipeRect& want) {
  if (got.left == want.left && got.top == want.top && got.right == want.right &&
      got.bottom == want.bottom) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "(" << got.left << ", " << got.top << ", " << got.right
                                     << ", " << got.bottom << "), expected (" << want.left << ", "
                                     << want.top << ", " << want.right << ", " << want.bottom
                                     << ")";
}

constexpr WipeRect kFull = {0, 0, kWidth, kHeight};

class WipeTest : public PresentTest {
 protected:
  void SetUp() override {
    PresentTest::SetUp();
    // 1/60 s at 600 pixels per second: d = trunc(10) + 1 = 11 pixels a frame.
    kuSystem::shell.frame_time = 1.0f / 60.0f;
  }

  // Steps until the wipe is no longer running; the number of steps it took.
  int run() {
    int steps = 0;
    while (kuDraw::presentation.wipe.state > 0 && steps < 10000) {
      EXPECT_EQ(kuDraw::StepWipe(), 1);
      ++steps;
    }
    return steps;
  }
};

struct WipeCase {
  const char* name;
  int kind;
  WipeRect start;       // clip rectangle right after StartWipe (opening)
  int opening_steps;    // StepWipe calls until open
  int closing_steps;    // StepWipe calls until closed
  WipeRect closed;      // clip rectangle when the closing wipe finished
};

// Saved rectangle (0, 0, 800, 600): centre (400, 300); size 100 gives s = 50.
const WipeCase kWipes[] = {
    {"kind 1 from the bottom", 1, {0, 600, 800, 600}, 55, 55, {0, 605, 800, 600}},
    {"kind 2 from the top", 2, {0, 0, 800, 0}, 55, 55, {0, 0, 800, -5}},
    {"kind 3 from the right", 3, {800, 0, 800, 600}, 73, 73, {803, 0, 800, 600}},
    {"kind 4 from the left", 4, {0, 0, 0, 600}, 73, 73, {0, 0, -3, 600}},
    {"kind 5 from the middle row", 5, {0, 300, 800, 300}, 28, 28, {0, 308, 800, 292}},
    {"kind 6 from the middle column", 6, {400, 0, 400, 600}, 37, 37, {407, 0, 393, 600}},
    {"kind 7 from the centre", 7, {400, 300, 400, 300}, 37, 37, {400, 300, 400, 300}},
    {"kind 8 band then sideways", 8, {350, 300, 450, 300}, 60, 60, {350, 308, 450, 292}},
    {"kind 9 band then up and down", 9, {400, 250, 400, 350}, 60, 60, {407, 250, 393, 350}},
};

class WipeKindTest : public WipeTest, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(WipeKindTest, OpensFromItsStartShape) {
  const WipeCase& c = GetParam();
  ASSERT_EQ(kuDraw::StartWipe(0, c.kind, 600, 100), 1);
  EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeOpening);
  EXPECT_TRUE(SameRect(Clip(), c.start));
  EXPECT_EQ(run(), c.opening_steps);
  EXPECT_TRUE(SameRect(Clip(), kFull));
  EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeIdle);
  EXPECT_EQ(kuDraw::presentation.wipe.opened, 1);
  EXPECT_EQ(kuDraw::presentation.wipe.closed, 0);
  EXPECT_EQ(kuDraw::StepWipe(), 0);
}

TEST_P(WipeKindTest, ClosesAndTheNextWipeStartsFromTheFullArea) {
  const WipeCase& c = GetParam();
  ASSERT_EQ(kuDraw::StartWipe(1, c.kind, 600, 100), 1);
  EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeClosing);
  EXPECT_TRUE(SameRect(Clip(), kFull));
  EXPECT_EQ(run(), c.closing_steps);
  EXPECT_TRUE(SameRect(Clip(), c.closed));
  EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeClosed);
  EXPECT_EQ(kuDraw::presentation.wipe.closed, 1);
  EXPECT_TRUE(SameRect(kuDraw::presentation.wipe.saved, kFull));

  ASSERT_EQ(kuDraw::StartWipe(0, c.kind, 600, 100), 1);
  EXPECT_TRUE(SameRect(kuDraw::presentation.wipe.saved, kFull));
  EXPECT_EQ(kuDraw::presentation.wipe.closed, 0);
  EXPECT_TRUE(SameRect(Clip(), c.start));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WipeKindTest, ::testing::ValuesIn(kWipes), PRESENT_CASE_NAME);

// Blits honour the wipe: while half open only the opened part is drawn.
TEST_F(WipeTest, BlitsDrawOnlyInsideTheOpenedPart) {
  int n = kuDraw::CreateObject(kWidth, kHeight, 2);
  fill(object(n), 0x4321);
  fill(back(), 0);
  kuDraw::StartWipe(0, 1, 600, 0);
  kuDraw::StepWipe();  // top = 600 - 11
  kuDraw::Blit(0, 0, n, 0, 0, kWidth, kHeight);
  EXPECT_TRUE(test_support::pixels_are(back(), [](int, int y) { return y >= 589 ? 0x4321u : 0u; }));
}

TEST_F(WipeTest, StartWhileAnotherRunsChangesNothing) {
  for (int closing : {0, 1}) {
    kuDraw::SetClip(0, 0, kWidth, kHeight);
    kuDraw::presentation.wipe = {};
    ASSERT_EQ(kuDraw::StartWipe(closing, 5, 600, 0), 1);
    kuDraw::StepWipe();
    const WipeRect clip = Clip();
    const kuDraw::Wipe before = kuDraw::presentation.wipe;
    EXPECT_EQ(kuDraw::StartWipe(!closing, 2, 10, 40), 0);
    EXPECT_TRUE(SameRect(Clip(), clip));
    EXPECT_EQ(kuDraw::presentation.wipe.kind, before.kind);
    EXPECT_EQ(kuDraw::presentation.wipe.state, before.state);
    EXPECT_EQ(kuDraw::presentation.wipe.speed, before.speed);
    EXPECT_EQ(kuDraw::presentation.wipe.size, before.size);
  }
}

struct SlowCase {
  const char* name;
  float speed, frame_time;
};

// d = trunc(frame time x speed) + 1 is at least one pixel: at speed 0, and also for a speed or
// frame time below 0, which would otherwise move the edges away for ever.
const SlowCase kSlow[] = {
    {"speed 0", 0, 1.0f / 60},
    {"speed below one pixel a frame", 50, 1.0f / 60},
    {"negative speed", -600, 1.0f / 60},
    {"negative frame time", 600, -0.5f},
};

class WipeSlowTest : public WipeTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(WipeSlowTest, MovesOnePixelAFrame) {
  kuSystem::shell.frame_time = GetParam().frame_time;
  kuDraw::StartWipe(0, 1, GetParam().speed, 0);
  for (int i = 1; i <= 3; ++i) {
    kuDraw::StepWipe();
    EXPECT_EQ(kuDraw::clip.top, kHeight - i);
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, WipeSlowTest, ::testing::ValuesIn(kSlow), PRESENT_CASE_NAME);

struct StepCase {
  const char* name;
  float speed, frame_time;
  int pixels;  // d of the first step
};

// d = trunc(frame time x speed) + 1 with the product taken in float, as the values are floats.
const StepCase kSteps[] = {
    {"1/60 s at 600 pixels a second", 600, 1.0f / 60, 11},
    {"15 ms at 200 pixels a second rounds up to 3 in float", 200, 15 / 1000.0f, 4},
    {"20 ms at 90 pixels a second", 90, 20 / 1000.0f, 2},
};

class WipeStepTest : public WipeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(WipeStepTest, MovesTheTruncatedProductPlusOne) {
  kuSystem::shell.frame_time = GetParam().frame_time;
  kuDraw::StartWipe(0, 1, GetParam().speed, 0);
  kuDraw::StepWipe();
  EXPECT_EQ(kuDraw::clip.top, kHeight - GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Steps, WipeStepTest, ::testing::ValuesIn(kSteps), PRESENT_CASE_NAME);

TEST_F(WipeTest, HugeSpeedFinishesInOneStep) {
  kuDraw::StartWipe(1, 6, 1e30f, 0);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(kuDraw::presentation.wipe.closed, 1);
}

TEST_F(WipeTest, KindZeroPicksOneToNine) {
  std::srand(3);
  std::set<int> kinds;
  for (int i = 0; i < 300; ++i) {
    kuDraw::presentation.wipe = {};
    kuDraw::SetClip(0, 0, kWidth, kHeight);
    ASSERT_EQ(kuDraw::StartWipe(i % 2, 0, 600, 100), 1);
    kinds.insert(kuDraw::presentation.wipe.kind);
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A kind outside 1..9 has no movement of its own: it completes on its first step rather than
// running for ever and refusing every later wipe.
TEST_F(WipeTest, UnknownKindCompletesAtOnce) {
  ASSERT_EQ(kuDraw::StartWipe(0, 12, 600, 0), 1);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(kuDraw::presentation.wipe.opened, 1);
  EXPECT_TRUE(SameRect(Clip(), kFull));
  ASSERT_EQ(kuDraw::StartWipe(1, -4, 600, 0), 1);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeClosed);
  EXPECT_EQ(kuDraw::clip.right, kuDraw::clip.left);
  EXPECT_EQ(kuDraw::clip.bottom, kuDraw::clip.top);
}

TEST_F(WipeTest, CloseWipeEmptiesTheClipAndKeepsTheFullOne) {
  kuDraw::SetClip(10, 20, 700, 500);
  kuDraw::CloseWipe();
  EXPECT_TRUE(SameRect(Clip(), {10, 20, 10, 20}));
  EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeClosed);
  EXPECT_TRUE(SameRect(kuDraw::presentation.wipe.saved, {10, 20, 700, 500}));
  // Closing again, or closing while a wipe runs, keeps the full rectangle saved.
  kuDraw::CloseWipe();
  EXPECT_TRUE(SameRect(kuDraw::presentation.wipe.saved, {10, 20, 700, 500}));
  ASSERT_EQ(kuDraw::StartWipe(0, 7, 600, 0), 1);
  kuDraw::StepWipe();
  kuDraw::CloseWipe();
  EXPECT_TRUE(SameRect(kuDraw::presentation.wipe.saved, {10, 20, 700, 500}));
  ASSERT_EQ(kuDraw::StartWipe(0, 1, 600, 0), 1);
  run();
  EXPECT_TRUE(SameRect(Clip(), {10, 20, 700, 500}));
}

struct SceneChangeCase {
  const char* name;
  int closing;
  bool close_first;  // CloseWipe instead of a running wipe
  bool restores;
};

const SceneChangeCase kSceneChanges[] = {
    {"opening wipe", 0, false, true},
    {"closing wipe", 1, false, true},
    {"closed area stays closed", 0, true, false},
};

class WipeSceneChangeTest : public WipeTest,
                            public ::testing::WithParamInterface<SceneChangeCase> {};

TEST_P(WipeSceneChangeTest, RunningWipeGivesBackTheSavedRectangle) {
  const SceneChangeCase& c = GetParam();
  if (c.close_first) {
    kuDraw::CloseWipe();
  } else {
    kuDraw::StartWipe(c.closing, 7, 600, 0);
    kuDraw::StepWipe();
  }
  const WipeRect before = Clip();
  kuDraw::EndWipeOnSceneChange();
  if (c.restores) {
    EXPECT_TRUE(SameRect(Clip(), kFull));
    EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeIdle);
  } else {
    EXPECT_TRUE(SameRect(Clip(), before));
    EXPECT_EQ(kuDraw::presentation.wipe.state, kuDraw::kWipeClosed);
  }
}

INSTANTIATE_TEST_SUITE_P(States, WipeSceneChangeTest, ::testing::ValuesIn(kSceneChanges),
                         PRESENT_CASE_NAME);

}  // namespace
}  // namespace present_test

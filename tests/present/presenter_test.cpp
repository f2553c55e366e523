// The platform presenter on the headless backend: what it refuses and what it keeps.
#include <gtest/gtest.h>

#include "support/pixels.h"
#include "present/present_fixture.h"
#include "ku/headless.h"
#include "ku/headless/present.h"
#include "platform/presenter.h"

namespace {

// Calls platform::present directly, without the kuDraw layer: a test creates its own surface,
// passes a source and a destination rectangle, and reads the outcome from the kuHeadless counters
// and pixel queries. Those records outlive a single test, so the engine is reset before each one;
// the frame counts expected below are totals since that reset. A refused call must leave the count
// at 0, while an accepted one adds a frame.
class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
  }
};

struct RefusedCase {
  const char* name;
  platform::Rect src, dst;
};

// Right and bottom edges are exclusive: on the 16 x 10 surface, {0, 1, 16, 11} is still 10 rows
// high but ends one row too low. Source and destination sizes agree in every row but the last, so
// a size mismatch can't be what refuses the others.
const RefusedCase kRefused[] = {
    {"source left of the surface", {-1, 0, 9, 10}, {0, 0, 10, 10}},
    {"source below the surface", {0, 1, 16, 11}, {0, 0, 16, 10}},
    {"source wider than the surface", {0, 0, 17, 10}, {0, 0, 17, 10}},
    {"inverted source", {5, 0, 4, 10}, {0, 0, -1, 10}},
    {"sizes differ", {0, 0, 16, 10}, {0, 0, 32, 20}},
};

class PresenterRefusedTest : public PresenterTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PresenterRefusedTest, RefusesAndPresentsNothing) {
  auto s = platform::Surface::create(16, 10, platform::PixelFormat::rgb565(),
                                     platform::Placement::System);
  EXPECT_EQ(platform::present(*s, GetParam().src, GetParam().dst), platform::kInvalidRect);
  EXPECT_EQ(kuHeadless::presented_frames(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rects, PresenterRefusedTest, ::testing::ValuesIn(kRefused),
                         PRESENT_CASE_NAME);

TEST_F(PresenterTest, LostBackBufferAnswersLost) {
  auto s = platform::Surface::create(16, 10, platform::PixelFormat::rgb565(),
                                     platform::Placement::Display);
  s->mark_lost();
  // Both rectangles are valid here, which leaves the lost state as the only reason to refuse.
  EXPECT_EQ(platform::present(*s, {0, 0, 16, 10}, {0, 0, 16, 10}), platform::kSurfaceLost);
  EXPECT_EQ(kuHeadless::presented_frames(), 0);
}

// A part of a padded 5-5-5 surface: the kept frame holds exactly that part, and the screen
// shows it widened to 8 bits a channel.
TEST_F(PresenterTest, KeepsThePartGivenFromAPaddedSurface) {
  auto s = platform::Surface::create(16, 10, platform::PixelFormat::rgb555(),
                                     platform::Placement::System, 6);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 16; ++x) test_support::put_pixel(*s, x, y, 0x7C00);
  }
  // The two marks sit on the first and last pixel of the part {4, 2, 12, 8}, so a copy shifted by
  // one shows red instead.
  test_support::put_pixel(*s, 4, 2, 0x001F);
  test_support::put_pixel(*s, 11, 7, 0x03E0);
  ASSERT_EQ(platform::present(*s, {4, 2, 12, 8}, {100, 50, 108, 56}), platform::kOk);
  EXPECT_EQ(kuHeadless::presented_pixel(0, 0), 0x001Fu);
  EXPECT_EQ(kuHeadless::presented_pixel(7, 5), 0x03E0u);
  EXPECT_EQ(kuHeadless::presented_pixel(8, 0), 0u);  // outside the 8 x 6 frame
  EXPECT_EQ(kuHeadless::screen_pixel(100, 50), 0x0000FFu);
  // Destination plus frame position: 100 + 7, 50 + 5. Read as 5-6-5, 0x03E0 would give green 0x7D,
  // not 0xFF.
  EXPECT_EQ(kuHeadless::screen_pixel(107, 55), 0x00FF00u);
  EXPECT_EQ(kuHeadless::screen_pixel(101, 50), 0xFF0000u);
  EXPECT_EQ(kuHeadless::screen_pixel(108, 55), 0u);
}

TEST_F(PresenterTest, EmptyRectanglePresentsAnEmptyFrame) {
  auto s = platform::Surface::create(4, 4, platform::PixelFormat::rgb565(),
                                     platform::Placement::System);
  // Zero width is accepted and counted, unlike the inverted width of -1 above.
  EXPECT_EQ(platform::present(*s, {2, 1, 2, 3}, {10, 10, 10, 12}), platform::kOk);
  EXPECT_EQ(kuHeadless::presented_frames(), 1);
  EXPECT_EQ(kuHeadless::presented_pixel(0, 0), 0u);
  EXPECT_EQ(kuHeadless::screen_pixel(10, 10), 0u);
}

TEST_F(PresenterTest, ResetForgetsFrameAndWaits) {
  auto s = platform::Surface::create(4, 4, platform::PixelFormat::xrgb8888(),
                                     platform::Placement::System);
  platform::present(*s, {0, 0, 4, 4}, {0, 0, 4, 4});
  platform::wait_vertical_blank();
  // Both counters must be nonzero first, or the zeros after the reset would prove nothing.
  EXPECT_EQ(kuHeadless::presented_frames(), 1);
  EXPECT_EQ(kuHeadless::vertical_blank_waits(), 1);
  kuHeadless::reset_presenter();
  EXPECT_EQ(kuHeadless::presented_frames(), 0);
  EXPECT_EQ(kuHeadless::vertical_blank_waits(), 0);
}

}  // namespace

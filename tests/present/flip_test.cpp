// kuDraw::Flip: the frame lands in the client area, the vertical-blank flag, lost surfaces.
#include "present/present_fixture.h"
#include "platform/os.h"

namespace present_test {
namespace {

// A back buffer where every pixel tells its place.
std::uint32_t Pattern(int x, int y) { return static_cast<std::uint16_t>(x * 37 + y * 1021 + 1); }

void DrawPattern(platform::Surface& s) {
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) test_support::put_pixel(s, x, y, Pattern(x, y));
  }
}

// What the window system shows for a 5-6-5 pixel: each channel widened to 8 bits.
std::uint32_t Shown(std::uint32_t p) {
  std::uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

using FlipTest = PresentTest;

TEST_F(FlipTest, PlainFlipIsOneCopyOfTheWholeBackBuffer) {
  DrawPattern(back());
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 1);
  EXPECT_EQ(kuHeadless::presented_source(), (kuHeadless::PresentRect{0, 0, kWidth, kHeight}));
  int bad = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) bad += kuHeadless::presented_pixel(x, y) != Pattern(x, y);
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(kuHeadless::vertical_blank_waits(), 0);
}

// A minimised or hidden window is sent no frames; shown again, it gets the next one.
TEST_F(FlipTest, NoFrameGoesToAWindowNobodyCanSee) {
  ASSERT_TRUE(platform::os().create_window({"flip", 0, 0, kWidth, kHeight, true}));
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 1);
  platform::os().minimize_window();
  kuDraw::Flip();
  platform::os().show_window(false);
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 1);
  platform::os().raise_window();
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 2);
  platform::os().destroy_window();
}

struct PlaceCase {
  const char* name;
  int client_x, client_y;
  // A screen position inside the frame and the back-buffer pixel it must show.
  int screen_x, screen_y, back_x, back_y;
  // A screen position just outside the frame (black).
  int outside_x, outside_y;
};

// The headless desktop is 1024 x 768.
const PlaceCase kPlaces[] = {
    {"at the origin", 0, 0, 0, 0, 0, 0, 800, 0},
    {"centred", 112, 84, 112, 84, 0, 0, 111, 84},
    {"bottom-right corner", 112, 84, 911, 683, 799, 599, 912, 683},
    {"dragged above and left of the screen", -30, -10, 0, 0, 30, 10, 770, 0},
    {"running off the desktop", 900, 700, 1023, 767, 123, 67, 899, 700},
};

class FlipPlaceTest : public PresentTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(FlipPlaceTest, FrameLandsAtTheClientArea) {
  const PlaceCase& c = GetParam();
  kuSystem::shell.client_x = c.client_x;
  kuSystem::shell.client_y = c.client_y;
  DrawPattern(back());
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_dest(),
            (kuHeadless::PresentRect{c.client_x, c.client_y, c.client_x + kWidth,
                                     c.client_y + kHeight}));
  EXPECT_EQ(kuHeadless::screen_pixel(c.screen_x, c.screen_y), Shown(Pattern(c.back_x, c.back_y)));
  EXPECT_EQ(kuHeadless::screen_pixel(c.outside_x, c.outside_y), 0u);
}

INSTANTIATE_TEST_SUITE_P(Places, FlipPlaceTest, ::testing::ValuesIn(kPlaces),
                         PRESENT_CASE_NAME);

// The frame follows the window when it moves after the display was set up.
TEST_F(FlipTest, FollowsAWindowMovedAfterSetUp) {
  kuDraw::Flip();
  kuSystem::shell.client_x = 40;
  kuSystem::shell.client_y = 30;
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_dest(), (kuHeadless::PresentRect{40, 30, 840, 630}));
}

struct VBlankCase {
  int flag;
  int waits_per_flip;
};

class FlipVBlankTest : public PresentTest, public ::testing::WithParamInterface<VBlankCase> {};

TEST_P(FlipVBlankTest, WaitsForTheVerticalBlankWhileTheFlagIsSet) {
  kuDraw::SetWaitVBlank(GetParam().flag);
  for (int i = 0; i < 3; ++i) kuDraw::Flip();
  EXPECT_EQ(kuHeadless::vertical_blank_waits(), 3 * GetParam().waits_per_flip);
  EXPECT_EQ(kuHeadless::presented_frames(), 3);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlipVBlankTest,
                         ::testing::Values(VBlankCase{0, 0}, VBlankCase{1, 1}, VBlankCase{-1, 1}));

TEST(PresentationStart, WaitFlagStartsSet) {
  kuDraw::ResetPresentation();
  EXPECT_EQ(kuDraw::presentation.wait_vblank, 1);
}

// A lost surface drops that frame and rebuilds every surface; the next frame is shown.
TEST_F(FlipTest, LostBackBufferDropsTheFrameAndRestores) {
  back().mark_lost();
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 0);
  EXPECT_FALSE(back().is_lost());
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 1);
}

TEST_F(FlipTest, LostScreenSurfaceDropsTheFrameAndRestores) {
  kuDraw::PrimarySurface()->mark_lost();
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 0);
  EXPECT_FALSE(kuDraw::PrimarySurface()->is_lost());
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 1);
}

TEST_F(FlipTest, WithoutADisplayNothingIsPresented) {
  kuDraw::ReleaseScreen();
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_frames(), 0);
}

}  // namespace
}  // namespace present_test

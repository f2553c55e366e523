// The page viewer: loading, switching, scrolling within the page, and what it draws.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "present/present_fixture.h"

namespace present_test {
namespace {

constexpr int kPageHeight = 1000;
constexpr std::uint32_t kRed565 = 0xF800, kBlue565 = 0x001F, kGreen565 = 0x07E0;

class PageViewerTest : public PresentTest {
 protected:
  void SetUp() override {
    PresentTest::SetUp();
    dir_ = ProgramDirectoryForTest();
    // The page: red above row 500, blue below, black (transparent) in its 16 left columns.
    write_bmp((dir_ / "page.bmp").string(), kWidth, kPageHeight, [](int x, int y) {
      return x < 16 ? 0x000000u : y < 500 ? 0xFF0000u : 0x0000FFu;
    });
    write_bmp((dir_ / "tile.bmp").string(), 64, 48, [](int, int) { return 0x00FF00u; });
    write_bmp((dir_ / "page2.bmp").string(), kWidth, 700, [](int, int) { return 0xFF0000u; });
    kuSystem::shell.frame_time = 1.0f / 60.0f;
  }
  void TearDown() override {
    PresentTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  void open() {
    kuDraw::LoadPage("page.bmp", "tile.bmp", kPageHeight);
    kuDraw::TogglePage();
    ASSERT_TRUE(kuDraw::PageViewerOn());
  }

  // Frames with a key held for the viewer.
  void hold(int vk, float seconds) {
    kuSystem::input.viewer_key = vk;
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) kuDraw::Flip();
  }

  std::filesystem::path dir_;
};

TEST_F(PageViewerTest, TogglesOnlyOnceAPageHeightIsSet) {
  kuDraw::TogglePage();
  EXPECT_FALSE(kuDraw::PageViewerOn());
  open();
  EXPECT_TRUE(kuDraw::PresentationHoldsKeys());
  kuDraw::TogglePage();
  EXPECT_FALSE(kuDraw::PageViewerOn());
  EXPECT_FALSE(kuDraw::PresentationHoldsKeys());
}

TEST_F(PageViewerTest, ReloadKeepsTheObjectsAndStartsAtTheTop) {
  open();
  const int page = kuDraw::display.page_object, tile = kuDraw::display.page_background;
  EXPECT_GE(page, 4);
  EXPECT_GE(tile, 4);
  hold(kuSystem::kVkDown, 1);
  ASSERT_GT(kuDraw::presentation.page.scroll, 0);
  kuDraw::LoadPage("page2.bmp", "tile.bmp", 700);
  EXPECT_EQ(kuDraw::display.page_object, page);
  EXPECT_EQ(kuDraw::display.page_background, tile);
  EXPECT_EQ(kuDraw::presentation.page.scroll, 0);
  EXPECT_EQ(kuDraw::presentation.page.page_height, 700);
  EXPECT_EQ(kuDraw::sprites.records[page].height, 700);
}

TEST_F(PageViewerTest, FailedLoadsNeitherSwapIntoNorDrawFromInternalSpriteZero) {
  kuDraw::LoadPage("page.bmp", "missing.bmp", kPageHeight);
  ASSERT_GE(kuDraw::display.page_object, 4);
  ASSERT_EQ(kuDraw::display.page_background, 0);
  // Sprite 0 is the stretch path's work surface: mark it to see whether anything reaches it.
  const int w0 = kuDraw::sprites.records[0].width, h0 = kuDraw::sprites.records[0].height;
  fill(object(0), kGreen565);
  kuDraw::TogglePage();
  kuDraw::Flip();
  // Below row 500 of the page lies its blue half; its transparent left columns show what is under.
  EXPECT_NE(kuHeadless::presented_pixel(2, 2), kGreen565);
  kuDraw::LoadPage("page2.bmp", "tile.bmp", 700);
  EXPECT_GE(kuDraw::display.page_background, 4);
  EXPECT_EQ(kuDraw::sprites.records[0].width, w0);
  EXPECT_EQ(kuDraw::sprites.records[0].height, h0);
  EXPECT_EQ(pixel(object(0), 0, 0), kGreen565);
}

struct ScrollCase {
  const char* name;
  float start;
  int key;
  float seconds;
  float expected;
};

// Page 1000 high in a 600 high clip rectangle: the scroll stays within 0 .. 400.
const ScrollCase kScrolls[] = {
    {"down arrow one second", 0, kuSystem::kVkDown, 1, 100},
    {"right arrow one second", 0, kuSystem::kVkRight, 1, 300},
    {"up arrow half a second", 200, kuSystem::kVkUp, 0.5f, 150},
    {"left arrow half a second", 300, kuSystem::kVkLeft, 0.5f, 150},
    {"up arrow stops at the top", 30, kuSystem::kVkUp, 2, 0},
    {"left arrow stops at the top", 0, kuSystem::kVkLeft, 1, 0},
    {"down arrow stops at the bottom", 0, kuSystem::kVkDown, 10, 400},
    {"right arrow stops at the bottom", 350, kuSystem::kVkRight, 1, 400},
    {"other keys do not scroll", 120, 'A', 1, 120},
    {"no key", 120, 0, 1, 120},
};

class PageScrollTest : public PageViewerTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(PageScrollTest, ScrollsWithinThePage) {
  const ScrollCase& c = GetParam();
  open();
  kuDraw::presentation.page.scroll = c.start;
  hold(c.key, c.seconds);
  EXPECT_NEAR(kuDraw::presentation.page.scroll, c.expected, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Keys, PageScrollTest, ::testing::ValuesIn(kScrolls), PRESENT_CASE_NAME);

// The page is drawn from its scroll position into the clip rectangle over the tiled
// background, which shows through the page's transparent part. The background is a grid of
// 11 x 11 tiles (704 x 528 pixels before it drifts).
TEST_F(PageViewerTest, DrawsThePageFromItsScrollPositionOverTheTiles) {
  open();
  kuDraw::presentation.page.scroll = 100.7f;  // drawn from row 100
  fill(back(), 0);
  kuDraw::Flip();
  EXPECT_EQ(kuHeadless::presented_pixel(400, 399), kRed565);
  EXPECT_EQ(kuHeadless::presented_pixel(400, 400), kBlue565);
  EXPECT_EQ(kuHeadless::presented_pixel(5, 10), kGreen565);
  EXPECT_EQ(kuHeadless::presented_pixel(5, 527), kGreen565);
  EXPECT_EQ(kuHeadless::presented_pixel(5, 528), 0u);
}

TEST_F(PageViewerTest, PageFillsASmallerClipRectangle) {
  open();
  kuDraw::SetClip(100, 50, 300, 150);
  kuDraw::presentation.page.scroll = 450;
  fill(back(), 0);
  kuDraw::Flip();
  // Page rows 450..549 land on rows 50..149: red down to row 99, blue from row 100.
  EXPECT_EQ(pixel(back(), 200, 99), kRed565);
  EXPECT_EQ(pixel(back(), 200, 100), kBlue565);
  EXPECT_EQ(pixel(back(), 99, 100), 0u);
  EXPECT_EQ(pixel(back(), 300, 100), 0u);
  EXPECT_EQ(pixel(back(), 200, 150), 0u);
  // The scroll is held to page height - clip height = 900.
  hold(kuSystem::kVkDown, 30);
  EXPECT_NEAR(kuDraw::presentation.page.scroll, 900, 0.01);
}

// Positions a game wrote far outside any picture draw nothing; the scroll is held to the page.
TEST_F(PageViewerTest, FarOutPositionsDrawNothing) {
  open();
  kuDraw::presentation.page.scroll = 1e20f;
  kuDraw::presentation.page.bg_x = -1e20f;
  kuDraw::presentation.page.bg_y = 1e20f;
  fill(back(), 0x0001);
  kuDraw::Flip();
  EXPECT_TRUE(test_support::pixels_are(back(), [](int, int) { return 0x0001u; }));
  EXPECT_NEAR(kuDraw::presentation.page.scroll, 400, 0.01);
}

TEST_F(PageViewerTest, BackgroundDriftsAndWrapsWithinOneTile) {
  open();
  for (int i = 0; i < 60 * 15; ++i) {
    kuDraw::Flip();
    ASSERT_GT(kuDraw::presentation.page.bg_x, -64) << "frame " << i;
    ASSERT_LE(kuDraw::presentation.page.bg_x, 0) << "frame " << i;
    ASSERT_GT(kuDraw::presentation.page.bg_y, -48) << "frame " << i;
  }
  // 15 s at 10 pixels a second: 150 = 2 x 64 + 22 and 3 x 48 + 6.
  EXPECT_NEAR(kuDraw::presentation.page.bg_x, -22, 0.05);
  EXPECT_NEAR(kuDraw::presentation.page.bg_y, -6, 0.05);
}

}  // namespace
}  // namespace present_test

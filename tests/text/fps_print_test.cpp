// The frame-rate line, the debug look and the bounded debug print.
#include <string>

#include "text_fixture.h"

namespace {

using text_test::TextTest;

// Compares the frame-rate line with reference pictures made by DebugText, so the tests need no
// stored images. The base SetUp runs first, then the display is opened, because the drawing calls
// work on its back buffer.
class FpsTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    open_display();
  }
  // The back buffer after DebugText of a string on a cleared buffer.
  std::unique_ptr<platform::Surface> debug_picture(const std::string& s) {
    // Clearing before drawing removes earlier text, and clearing again after the copy hands the
    // caller an empty buffer. The copy is needed because the next drawing overwrites the back
    // buffer.
    kuDraw::Clear();
    kuDraw::DebugText(0, 0, s.c_str());
    auto copy = platform::Surface::create(800, 600, back().format(), platform::Placement::System);
    copy->fast_copy(0, 0, back(), {0, 0, 800, 600}, false);
    kuDraw::Clear();
    return copy;
  }
};

TEST_F(FpsTest, BeforeTheFirstSampleTheLineShowsZeroAndTheStartLowest) {
  auto expected = debug_picture("0.0 fps ( max 0.0 / min 999.9 )");
  kuHeadless::set_clock(kuDraw::StartClock());
  kuDraw::ShowFPS();
  EXPECT_TRUE(same_pixels(back(), *expected));
  // The sample is taken before the call counts itself, so the count is 1 and not 0.
  EXPECT_EQ(kuDraw::text.frame_count, 1);
  EXPECT_EQ(kuDraw::text.next_sample, kuDraw::StartClock() + 2000);
  // White on dark blue.
  EXPECT_EQ(raw(back(), 0, 0), pixel_of(0x800000));
  EXPECT_GT(count(back(), {0, 0, 200, 12}, pixel_of(0xFFFFFF)), 50);
}

TEST_F(FpsTest, SamplesEveryTwoSecondsAndTheLowestIgnoresZero) {
  kuHeadless::set_clock(kuDraw::StartClock());
  kuDraw::ShowFPS();  // the first sample: nothing counted yet
  // The first call counted itself, so 119 more make 120 frames, and 120 over 2 s is 60. The
  // sampling call then starts the next count at 1, so 59 more make 60 frames and a rate of 30.
  for (int i = 0; i < 119; ++i) kuDraw::ShowFPS();
  kuHeadless::set_clock(kuDraw::StartClock() + 2000);
  kuDraw::ShowFPS();
  EXPECT_FLOAT_EQ(kuDraw::text.latest_rate, 60.0f);
  EXPECT_FLOAT_EQ(kuDraw::text.highest_rate, 60.0f);
  EXPECT_FLOAT_EQ(kuDraw::text.lowest_rate, 60.0f);
  for (int i = 0; i < 59; ++i) kuDraw::ShowFPS();
  kuHeadless::set_clock(kuDraw::StartClock() + 4000);
  kuDraw::ShowFPS();
  EXPECT_FLOAT_EQ(kuDraw::text.latest_rate, 30.0f);
  EXPECT_FLOAT_EQ(kuDraw::text.highest_rate, 60.0f);
  EXPECT_FLOAT_EQ(kuDraw::text.lowest_rate, 30.0f);
  auto expected = debug_picture("30.0 fps ( max 60.0 / min 30.0 )");
  // The clock has not moved since the last sample, so this call draws the same figures again.
  kuDraw::ShowFPS();
  EXPECT_TRUE(same_pixels(back(), *expected));
}

TEST_F(FpsTest, FrameCountIsHeldAt999AndSamplingSurvivesTheClockWrap) {
  kuHeadless::set_clock(0xFFFFF000u);
  kuDraw::text.next_sample = 0xFFFFF000u;
  for (int i = 0; i < 1500; ++i) kuDraw::ShowFPS();
  EXPECT_EQ(kuDraw::text.frame_count, 999);
  // Next sample at 0xFFFFF000 + 2000, past the wrap.
  kuHeadless::set_clock(0xFFFFF000u + 2000u);
  kuDraw::ShowFPS();
  // 999 / 2 = 499.5; without the hold, 1500 frames would have given 750.
  EXPECT_FLOAT_EQ(kuDraw::text.latest_rate, 499.5f);
}

TEST_F(FpsTest, PrintFormatsLikeDebugText) {
  auto expected = debug_picture("x=12 y=-3 名前");
  kuDraw::Print(0, 0, "x=%d y=%d %s", 12, -3, "名前");
  EXPECT_TRUE(same_pixels(back(), *expected));
}

TEST_F(FpsTest, PrintCutsALongTextAtACharacterBoundary) {
  std::string kana;
  for (int i = 0; i < 200; ++i) kana += "あ";
  std::string very_long = kana + kana + kana;  // past the first formatting buffer as well
  // Drawn far enough to the left that the end of the kept text is on the screen.
  const int x = -1300;
  struct {
    std::string prefix;
    std::size_t kept_bytes;
    const std::string* body;
  } cases[] = {{"", 258, &kana}, {"a", 259, &kana}, {"", 258, &very_long}, {"a", 259, &very_long}};
  for (const auto& c : cases) {
    std::string whole = c.prefix + *c.body;
    kuDraw::Clear();
    kuDraw::DebugText(x, 0, whole.substr(0, c.kept_bytes).c_str());
    auto expected = platform::Surface::create(800, 600, back().format(), platform::Placement::System);
    expected->fast_copy(0, 0, back(), {0, 0, 800, 600}, false);
    kuDraw::Clear();
    // Two bytes more is one more kana. This second picture must differ, which proves that the cut
    // falls on the visible part of the screen and that Print did not keep an extra character.
    kuDraw::DebugText(x, 0, whole.substr(0, c.kept_bytes + 2).c_str());
    auto one_more = platform::Surface::create(800, 600, back().format(), platform::Placement::System);
    one_more->fast_copy(0, 0, back(), {0, 0, 800, 600}, false);
    kuDraw::Clear();
    kuDraw::Print(x, 0, "%s%s", c.prefix.c_str(), c.body->c_str());
    EXPECT_TRUE(same_pixels(back(), *expected)) << c.prefix;
    EXPECT_FALSE(same_pixels(back(), *one_more)) << c.prefix;
  }
}

}  // namespace

// Laid-out blocks: the near-black guard, the no-line-start rule, line feeds and line heights,
// the rectangle table's end, and the character-by-character reveal.
#include <string>

#include "text_fixture.h"

namespace {

using text_test::TextTest;

class LayoutTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    open_display();
    kuDraw::TextBegin(kuDraw::kFaceGothic, 16, 0, 0, 0, 0);
    kuDraw::TextColor(0xFFFFFF, 0x0000FF, 1);
    kana_ = kuDraw::text.dc->text_extent("あ").width;
    ASSERT_GT(kana_, 0);
  }
  void TearDown() override {
    kuDraw::TextEnd();
    TextTest::TearDown();
  }
  const platform::Rect& entry(int i) const { return kuDraw::text.entries[i]; }
  int kana_ = 0;
};

TEST_F(LayoutTest, BlackIsGuardedInABlockButNotInTextOut) {
  kuDraw::ClearWhite();
  kuDraw::TextColor(0x000000, 0x000000, 1);
  kuDraw::TextLayout(100, 100, 400, 200, "黒い文字", 0);
  const std::uint32_t guarded = pixel_of(0x101010);
  ASSERT_NE(guarded, 0u);
  // The guarded glyphs survive the keyed copy onto the white back buffer.
  EXPECT_GT(count(back(), {100, 100, 400, 120}, guarded), 20);
  EXPECT_EQ(count(back(), {100, 100, 400, 120}, 0), 0);
  EXPECT_GT(count(object(kuDraw::kObjectFont), {100, 100, 400, 120}, guarded), 20);
  // Near-black in every channel is lifted too; a brighter channel keeps the colour.
  kuDraw::TextColor(0x0F0F0F, 0, 1);
  kuDraw::TextLayout(100, 300, 400, 400, "黒", 0);
  EXPECT_GT(count(back(), {100, 300, 400, 320}, guarded), 10);
  kuDraw::TextColor(0x000010, 0, 1);
  kuDraw::TextLayout(100, 400, 400, 500, "赤", 0);
  EXPECT_GT(count(back(), {100, 400, 400, 420}, pixel_of(0x000010)), 10);

  kuDraw::TextColor(0x000000, 0x000000, 1);
  kuDraw::TextOut(500, 100, "黒い文字");
  EXPECT_GT(count(back(), {500, 100, 800, 120}, 0), 20);
  EXPECT_EQ(count(back(), {500, 100, 800, 120}, guarded), 0);
}

TEST_F(LayoutTest, PunctuationHangsAndAKanaMovesToTheNextLine) {
  const int left = 100, top = 50;
  // Three kana fill the line exactly; a fourth character passes the right limit.
  const int right = left + 3 * kana_;
  kuDraw::TextLayout(left, top, right, 500, "あいう。", 0);
  EXPECT_EQ(kuDraw::text.entry_count, 4);  // the hanging "。" is drawn but not recorded
  EXPECT_EQ(entry(0).right, right + kana_);  // the box takes the hanging character in
  EXPECT_GT(count_not(object(kuDraw::kObjectFont), {right, top, right + kana_, top + 16}, 0), 0);
  EXPECT_EQ(count_not(object(kuDraw::kObjectFont), {left, top + 16, right + kana_, top + 40}, 0), 0);

  kuDraw::TextLayout(left, top, right, 500, "あいうえ", 0);
  EXPECT_EQ(kuDraw::text.entry_count, 5);
  EXPECT_EQ(entry(4).left, left);
  EXPECT_EQ(entry(4).top, top + 16);
  EXPECT_EQ(count_not(object(kuDraw::kObjectFont), {right, top, right + kana_, top + 16}, 0), 0);
  EXPECT_GT(count_not(object(kuDraw::kObjectFont), {left, top + 16, left + kana_, top + 32}, 0), 0);
}

TEST_F(LayoutTest, LineFeedsStartLinesAndDrawNothing) {
  kuDraw::TextLayout(0, 0, 800, 600, "あ\n\nい", 0);
  EXPECT_EQ(kuDraw::text.entry_count, 3);
  EXPECT_EQ(entry(1).top, 0);
  EXPECT_EQ(entry(2).left, 0);
  EXPECT_EQ(entry(2).top, 32);  // an empty line of the current height in between
  EXPECT_EQ(count_not(object(kuDraw::kObjectFont), {0, 16, 800, 32}, 0), 0);
  // Extra spacing in the low bits of the flags.
  kuDraw::TextLayout(0, 0, 800, 600, "あ\nい", 4);
  EXPECT_EQ(entry(2).top, 20);
}

TEST_F(LayoutTest, LineHeightNeverShrinks) {
  kuDraw::TextEnd();
  // A character height asks for less than the cell: the first character's cell raises the line
  // height above the requested value, and it stays there for the following lines.
  kuDraw::TextBegin(kuDraw::kFaceGothic, -20, 0, 0, 0, 0);
  int cell = kuDraw::text.dc->text_extent("あ").height;
  ASSERT_GT(cell, 20);
  kuDraw::TextLayout(0, 0, 800, 600, "あ\nい\nう", 0);
  EXPECT_EQ(entry(2).top, cell);
  EXPECT_EQ(entry(3).top, 2 * cell);
}

TEST_F(LayoutTest, ShadowAndEmboldeningWidenTheCharacters) {
  struct {
    int flags, extra_w, extra_h;
  } cases[] = {{0, 0, 0}, {0x100, 1, 1}, {0x200, 1, 0}, {0x400, 0, 1}, {0x700, 2, 2}};
  for (const auto& c : cases) {
    kuDraw::TextLayout(0, 0, 800, 600, "あい", c.flags | 0x10000);  // bits above 16 are ignored
    EXPECT_EQ(entry(1).right - entry(1).left, kana_ + c.extra_w) << c.flags;
    EXPECT_EQ(entry(1).bottom - entry(1).top, 16 + c.extra_h) << c.flags;
    EXPECT_EQ(entry(2).left, kana_ + c.extra_w) << c.flags;
  }
  // The shadow lies one pixel right and down in the shadow colour.
  kuDraw::Clear();
  kuDraw::TextLayout(0, 0, 800, 600, "あ", 0x100);
  EXPECT_GT(count(back(), {0, 0, 40, 40}, pixel_of(0x0000FF)), 5);
}

TEST_F(LayoutTest, BottomLimitStopsTheBlock) {
  kuDraw::TextLayout(0, 0, 2 * kana_, 40, "あいうえおかきく", 0);
  // Line 1 holds two kana; after it the next line would reach the limit (16 + 16 >= 40 is false,
  // 32 + 16 >= 40 is true), so two lines of two.
  EXPECT_EQ(kuDraw::text.entry_count, 5);
}

TEST_F(LayoutTest, TheTableEndsTheTextAtItsSize) {
  std::string long_text;
  for (int i = 0; i < 5000; ++i) long_text += "a";
  kuDraw::TextLayout(0, 0, 800, 600, long_text.c_str(), 0);
  EXPECT_EQ(kuDraw::text.entry_count, kuDraw::kLayoutEntries);
  const platform::Rect last = entry(kuDraw::kLayoutEntries - 1);
  EXPECT_GT(last.bottom, 0);
  // Nothing is drawn after the last recorded character.
  EXPECT_EQ(count_not(object(kuDraw::kObjectFont), {last.right, last.top, 800, last.bottom}, 0), 0);
  EXPECT_EQ(count_not(object(kuDraw::kObjectFont), {0, last.bottom, 800, 600}, 0), 0);
}

TEST_F(LayoutTest, RevealShowsOneMoreCharacterPerInterval) {
  kuSystem::shell.frame_time = 0.25f;
  kuDraw::TextPrepare(0, 0, 800, 600, "あいう", 0);
  EXPECT_EQ(count_not(back(), {0, 0, 800, 600}, 0), 0);  // prepared, not drawn
  auto shown = [&](int k) { return count_not(back(), {k * kana_, 0, (k + 1) * kana_, 16}, 0) > 0; };
  // Interval 0.5 s at 0.25 s per frame: the count rises every second call.
  int results[12];
  bool first[12], third[12];
  for (int call = 0; call < 12; ++call) {
    kuDraw::Clear();
    results[call] = kuDraw::TextReveal(0.5f);
    first[call] = shown(0);
    third[call] = shown(2);
  }
  // The first character shows after two intervals, one more after each further interval.
  EXPECT_FALSE(first[3]);
  EXPECT_TRUE(first[4]);
  EXPECT_FALSE(third[7]);
  EXPECT_TRUE(third[8]);
  // One interval after the last character the whole box is drawn and 1 comes back.
  for (int call = 0; call < 9; ++call) EXPECT_EQ(results[call], 0) << call;
  EXPECT_EQ(results[9], 0);
  EXPECT_EQ(results[10], 1);
  EXPECT_EQ(results[11], 1);
}

TEST_F(LayoutTest, RevealWithIntervalZeroShowsEverything) {
  kuDraw::TextPrepare(0, 0, 800, 600, "あいう", 0);
  EXPECT_EQ(kuDraw::text.draw_now, 1);
  EXPECT_EQ(kuDraw::TextReveal(0.0f), 1);
  for (int k = 0; k < 3; ++k) EXPECT_GT(count_not(back(), {k * kana_, 0, (k + 1) * kana_, 16}, 0), 0) << k;
}

TEST_F(LayoutTest, TheNormalPassIsHandedBackWithItsColours) {
  kuDraw::TextColor(0x00FF00, 0x0000FF, 0);
  kuDraw::TextLayout(0, 0, 800, 600, "あ", 0);
  ASSERT_NE(kuDraw::text.surface, nullptr);
  EXPECT_EQ(kuDraw::text.surface, kuDraw::BackBuffer());
  kuDraw::TextOut(0, 100, "a");
  EXPECT_EQ(raw(back(), 0, 100), pixel_of(0x0000FF));  // opaque background as before
  EXPECT_GT(count(back(), {0, 100, 8, 116}, pixel_of(0x00FF00)), 3);
}

}  // namespace

// Laid-out and smooth blocks read from their pixels: where the shadow and the bold copies land,
// the shadow's near-black guard, line heights that keep the block's largest, narrow boxes.
#include <climits>
#include <set>
#include <string>
#include <utility>

#include "text_fixture.h"

namespace {

using text_test::TextTest;
using Pixels = std::set<std::pair<int, int>>;

// The pixels of a surface's rectangle that equal v.
Pixels pixels_equal(const platform::Surface& s, const platform::Rect& r, std::uint32_t v) {
  Pixels out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (TextTest::raw(s, x, y) == v) out.insert({x, y});
  return out;
}

Pixels shifted(const Pixels& p, int dx, int dy) {
  Pixels out;
  for (auto [x, y] : p) out.insert({x + dx, y + dy});
  return out;
}

Pixels joined(const Pixels& a, const Pixels& b) {
  Pixels out = a;
  out.insert(b.begin(), b.end());
  return out;
}

Pixels without(const Pixels& a, const Pixels& b) {
  Pixels out;
  for (const auto& p : a)
    if (!b.count(p)) out.insert(p);
  return out;
}

class LayoutPixels : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    open_display();
    kuDraw::TextBegin(kuDraw::kFaceGothic, 16, 0, 0, 0, 0);
    kuDraw::TextColor(0xFFFFFF, 0x0000FF, 1);
  }
  void TearDown() override {
    kuDraw::TextEnd();
    TextTest::TearDown();
  }
  const platform::Rect& entry(int i) const { return kuDraw::text.entries[i]; }
  const platform::Surface& font() const { return object(kuDraw::kObjectFont); }
  // What the glyph alone puts on the Font sprite at (x, y): its pixels in the text colour.
  Pixels glyph_at(int x, int y) {
    kuDraw::TextLayout(x, y, 800, 600, "影", 0);
    return pixels_equal(font(), area_, pixel_of(0xFFFFFF));
  }
  const platform::Rect area_{0, 0, 120, 80};
};

// The glyph in the text colour, its bold copies one pixel right and down, and the shadow one
// pixel right and down in the shadow colour, two with emboldening in that direction; the glyph
// covers its own shadow.
TEST_F(LayoutPixels, BoldCopiesAndShadowLieWhereTheFlagsPutThem) {
  const Pixels glyph = glyph_at(40, 20);
  ASSERT_GT(glyph.size(), 30u);
  struct Case {
    int flags;
    std::vector<std::pair<int, int>> copies;  // of the glyph in the text colour
    int shadow_dx, shadow_dy;                // 0, 0: no shadow
  } cases[] = {
      {0x200, {{0, 0}, {1, 0}}, 0, 0},
      {0x400, {{0, 0}, {0, 1}}, 0, 0},
      {0x600, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 0},
      {0x100, {{0, 0}}, 1, 1},
      {0x300, {{0, 0}, {1, 0}}, 2, 1},
      {0x500, {{0, 0}, {0, 1}}, 1, 2},
      {0x700, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    kuDraw::TextLayout(40, 20, 800, 600, "影", c.flags);
    Pixels text;
    for (auto [dx, dy] : c.copies) text = joined(text, shifted(glyph, dx, dy));
    EXPECT_EQ(pixels_equal(font(), area_, pixel_of(0xFFFFFF)), text);
    const Pixels shadow = c.shadow_dx ? without(shifted(glyph, c.shadow_dx, c.shadow_dy), text) : Pixels{};
    EXPECT_EQ(pixels_equal(font(), area_, pixel_of(0x0000FF)), shadow);
    // Nothing else is drawn.
    EXPECT_EQ(count_not(font(), area_, 0), static_cast<int>(text.size() + shadow.size()));
  }
}

// A black shadow is lifted to 0x101010 like the text, so it survives the keyed copy.
TEST_F(LayoutPixels, ABlackShadowIsGuardedAndShowsAfterTheCopy) {
  const Pixels glyph = glyph_at(40, 20);
  kuDraw::ClearWhite();
  kuDraw::TextColor(0xFFFFFF, 0x000000, 1);
  kuDraw::TextLayout(40, 20, 800, 600, "影", 0x100);
  const Pixels shadow = without(shifted(glyph, 1, 1), glyph);
  ASSERT_FALSE(shadow.empty());
  EXPECT_EQ(pixels_equal(font(), area_, pixel_of(0x101010)), shadow);
  EXPECT_EQ(pixels_equal(back(), area_, pixel_of(0x101010)), shadow);
  EXPECT_EQ(count(back(), area_, 0), 0);
}

// The line height keeps the largest value met in the block: an empty line after a line of tall
// characters is as tall as that line, and so are the lines after it.
TEST_F(LayoutPixels, LineHeightKeepsTheBlocksLargestAcrossEmptyLines) {
  struct Case {
    int height, flags;  // font height asked for, block flags
  } cases[] = {{-20, 0}, {16, 0x100}, {16, 0x400}, {16, 0x103}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height * 1000 + c.flags);
    kuDraw::TextEnd();
    kuDraw::TextBegin(kuDraw::kFaceGothic, c.height, 0, 0, 0, 0);
    kuDraw::TextLayout(0, 0, 800, 600, "高\n\n低\nい", c.flags);
    // Every character is as tall as the first; the lines are the block's line height apart.
    const int tall = entry(1).bottom - entry(1).top;
    const int line = std::max(tall, (c.flags & 0xFF) + c.height);
    ASSERT_EQ(kuDraw::text.entry_count, 4);
    EXPECT_EQ(entry(2).top, 2 * line);
    EXPECT_EQ(entry(3).top, 3 * line);
    // The empty line between holds nothing.
    EXPECT_EQ(count_not(font(), {0, line, 800, 2 * line}, 0), 0);
  }
}

// A box narrower than one character: each character steps to the next line until the bottom
// limit, so nothing is drawn; punctuation hangs, one per line. The block ends at once even with
// the bottom limit far away.
TEST_F(LayoutPixels, ABoxNarrowerThanACharacterDrawsOnlyHangingPunctuation) {
  kuDraw::TextLayout(100, 100, 110, 200, "あいう", 0);
  EXPECT_EQ(kuDraw::text.entry_count, 1);
  const platform::Rect box = entry(0);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.right, 100);
  EXPECT_EQ(box.bottom, 100);
  EXPECT_EQ(count_not(font(), {0, 0, 800, 600}, 0), 0);

  kuDraw::TextLayout(100, 100, 110, INT_MAX, "あいう", 0);
  EXPECT_EQ(kuDraw::text.entry_count, 1);
  EXPECT_EQ(count_not(font(), {0, 0, 800, 600}, 0), 0);

  // "。" hangs at the end of each line it overflows; the kana after them never fits.
  kuDraw::TextLayout(100, 100, 110, 200, "。、あ", 0);
  EXPECT_EQ(kuDraw::text.entry_count, 1);
  EXPECT_GT(count_not(font(), {100, 100, 140, 116}, 0), 0);
  EXPECT_GT(count_not(font(), {100, 116, 140, 132}, 0), 0);
  EXPECT_EQ(count_not(font(), {0, 132, 800, 600}, 0), 0);
  EXPECT_EQ(entry(0).bottom, 132);

  // A right limit left of the left edge: the same.
  kuDraw::TextLayout(300, 100, 200, 600, "あい", 0);
  EXPECT_EQ(kuDraw::text.entry_count, 1);
  EXPECT_EQ(count_not(font(), {0, 0, 800, 600}, 0), 0);
}

// The smooth block draws its shadow in the doubled Font buffer 2 pixels right and down, 3 in a
// direction it emboldens.
TEST_F(TextTest, SmoothShadowLiesTwoPixelsOffInTheDoubledBuffer) {
  open_display();
  const platform::Surface& buffer = object(kuDraw::kObjectFontBuffer);
  const platform::Rect area{0, 0, 160, 100};
  kuDraw::SmoothTextBegin(kuDraw::kFaceGothic, 16);
  kuDraw::TextColor(0xFFFFFF, 0x0000FF, 1);
  kuDraw::SmoothText(10, 10, 700, 500, "影", 0);
  const Pixels glyph = pixels_equal(buffer, area, pixel_of(0xFFFFFF));
  ASSERT_GT(glyph.size(), 50u);
  struct Case {
    int flags;
    std::vector<std::pair<int, int>> copies;
    int shadow_dx, shadow_dy;
  } cases[] = {
      {0x100, {{0, 0}}, 2, 2},
      {0x300, {{0, 0}, {1, 0}}, 3, 2},
      {0x500, {{0, 0}, {0, 1}}, 2, 3},
      {0x700, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    kuDraw::SmoothText(10, 10, 700, 500, "影", c.flags);
    Pixels text;
    for (auto [dx, dy] : c.copies) text = joined(text, shifted(glyph, dx, dy));
    EXPECT_EQ(pixels_equal(buffer, area, pixel_of(0xFFFFFF)), text);
    EXPECT_EQ(pixels_equal(buffer, area, pixel_of(0x0000FF)), without(shifted(glyph, c.shadow_dx, c.shadow_dy), text));
  }
  kuDraw::SmoothTextEnd();
}


// A black shadow in a smooth block is lifted to 0x101010 like the glyph colour: black is the
// doubled buffer's see-through colour, so it would otherwise vanish.
TEST_F(TextTest, SmoothBlackShadowIsGuardedInTheDoubledBuffer) {
  open_display();
  const platform::Surface& buffer = object(kuDraw::kObjectFontBuffer);
  const platform::Rect area{0, 0, 160, 100};
  kuDraw::SmoothTextBegin(kuDraw::kFaceGothic, 16);
  kuDraw::TextColor(0xFFFFFF, 0x0000FF, 1);
  kuDraw::SmoothText(10, 10, 700, 500, "影", 0);
  const Pixels glyph = pixels_equal(buffer, area, pixel_of(0xFFFFFF));
  ASSERT_GT(glyph.size(), 50u);
  kuDraw::TextColor(0xFFFFFF, 0x000000, 1);
  kuDraw::SmoothText(10, 10, 700, 500, "影", 0x100);
  EXPECT_EQ(pixels_equal(buffer, area, pixel_of(0xFFFFFF)), glyph);
  EXPECT_EQ(pixels_equal(buffer, area, pixel_of(0x101010)), without(shifted(glyph, 2, 2), glyph));
  kuDraw::SmoothTextEnd();
}

}  // namespace

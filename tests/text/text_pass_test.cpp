// The normal text pass: faces and weights, the font table, colours, text at a point and in a box.
#include <cstring>
#include <memory>

#include "text_fixture.h"

namespace {

using text_test::TextTest;

TEST_F(TextTest, FontTableListsTheJapaneseFacesWithTheirKind) {
  open_display();
  const kuDraw::FontEntry* table = kuDraw::FontTable();
  int japanese = 0, used = 0;
  bool gothic = false;
  for (int i = 0; i < kuDraw::kFontTableSize; ++i) {
    // A kind of -1 marks an unused slot, whose face must be empty.
    if (table[i].kind == -1) {
      EXPECT_EQ(table[i].face[0], '\0');
      continue;
    }
    ++used;
    // The name must be terminated within its 32 bytes, or the strcmp below would run past it.
    EXPECT_EQ(table[i].face[31], '\0');
    if (table[i].kind == kuDraw::kFontShiftJis) {
      ++japanese;
      // 128 is the Shift-JIS character set of the Windows font API.
      EXPECT_EQ(table[i].charset, 128);
    }
    if (std::strcmp(table[i].face, "IPAゴシック") == 0) gothic = table[i].kind == kuDraw::kFontShiftJis;
  }
  EXPECT_GT(used, 0);
  EXPECT_GE(japanese, 4);
  EXPECT_TRUE(gothic);
}

// Face 5 takes over the face of the pass before it. The proof is both the face name in the
// description and a pixel-for-pixel match with a picture drawn through kFaceGothic.
TEST_F(TextTest, FaceFiveAfterFaceOneKeepsTheGothicFace) {
  open_display();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 16, 0, 0, 0, 0);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  kuDraw::TextOut(10, 10, "漢字かな");
  kuDraw::TextEnd();
  // Clear wipes the back buffer later, so the first picture is kept on a surface of the same size
  // and format, as same_pixels requires.
  auto gothic_picture = platform::Surface::create(800, 600, back().format(), platform::Placement::System);
  gothic_picture->fast_copy(0, 0, back(), {0, 0, 800, 600}, false);

  // This pass switches the face away from Gothic, so the next one has to set it again before face
  // 5 is tried. The description stays readable after TextEnd.
  kuDraw::TextBegin(kuDraw::kFaceMincho, 16, 0, 0, 0, 0);
  kuDraw::TextEnd();
  EXPECT_STREQ(kuDraw::text.description->face, "標準明朝");
  kuDraw::TextBegin(kuDraw::kFaceGothic, 16, 0, 0, 0, 0);
  kuDraw::TextEnd();

  kuDraw::Clear();
  kuDraw::TextBegin(5, 16, 0, 0, 0, 0);
  EXPECT_STREQ(kuDraw::text.description->face, "標準ゴシック");
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  kuDraw::TextOut(10, 10, "漢字かな");
  kuDraw::TextEnd();
  EXPECT_TRUE(same_pixels(back(), *gothic_picture));
}

TEST_F(TextTest, WeightsMapToNormalBoldAndTheDefault) {
  open_display();
  // Values other than 0 and 1 map to weight 0, which leaves the choice to the font system. The row
  // for weight 0 must stay first: its pixel count is the baseline for the others.
  const struct {
    int weight;
    int expected;
  } cases[] = {{0, 400}, {1, 700}, {2, 0}, {-1, 0}};
  int lit_normal = 0;
  for (const auto& c : cases) {
    kuDraw::Clear();
    kuDraw::TextBegin(kuDraw::kFaceGothic, 20, 0, c.weight, 0, 0);
    EXPECT_EQ(kuDraw::text.description->weight, c.expected) << c.weight;
    kuDraw::TextColor(0xFFFFFF, 0, 1);
    kuDraw::TextOut(0, 0, "文字");
    kuDraw::TextEnd();
    int lit = count_not(back(), {0, 0, 100, 30}, 0);
    if (c.weight == 0) lit_normal = lit;
    // The default weight draws as normal; bold draws more pixels.
    if (c.weight == 1) EXPECT_GT(lit, lit_normal);
    else EXPECT_EQ(lit, lit_normal);
  }
}

// A face found in the font table brings its own character set; an unknown name falls back to 128,
// as the made-up face shows.
TEST_F(TextTest, NamedFaceTakesTheCharacterSetFromTheTable) {
  open_display();
  kuDraw::TextBeginFace("DejaVu Sans", 12, 0, 0, 0, 0);
  std::uint8_t dejavu = kuDraw::text.description->charset;
  kuDraw::TextEnd();
  kuDraw::TextBeginFace("IPAゴシック", 12, 0, 0, 0, 0);
  EXPECT_EQ(kuDraw::text.description->charset, 128);
  kuDraw::TextEnd();
  kuDraw::TextBeginFace("存在しない書体", 12, 0, 0, 0, 0);
  EXPECT_EQ(kuDraw::text.description->charset, 128);
  kuDraw::TextEnd();
  bool dejavu_listed = false;
  for (int i = 0; i < kuDraw::kFontTableSize; ++i)
    dejavu_listed |= std::strcmp(kuDraw::FontTable()[i].face, "DejaVu Sans") == 0;
  // The expected value depends on the machine: 0, the ANSI set, where DejaVu Sans is installed,
  // otherwise the fallback 128.
  EXPECT_EQ(dejavu, dejavu_listed ? 0 : 128);
}

TEST_F(TextTest, OpaqueTextFillsBehindAndTransparentDoesNot) {
  open_display();
  kuDraw::ClearWhite();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 12, 0, 0, 0, 0);
  // The last argument is 0 for an opaque background and 1 for a transparent one; the second string
  // below is drawn with 1.
  kuDraw::TextColor(0x0000FF, 0x800000, 0);
  kuDraw::TextOut(10, 10, "ab");
  kuDraw::TextColor(0x0000FF, 0x800000, 1);
  kuDraw::TextOut(10, 40, "ab");
  kuDraw::TextEnd();
  // The corner of the text cell holds no glyph pixel, so it shows the background: filled here,
  // still white at y = 40.
  EXPECT_EQ(raw(back(), 10, 10), pixel_of(0x800000));
  EXPECT_EQ(raw(back(), 10, 40), pixel_of(0xFFFFFF));
  EXPECT_GT(count(back(), {10, 40, 22, 52}, pixel_of(0x0000FF)), 10);
  EXPECT_EQ(count(back(), {10, 40, 22, 52}, pixel_of(0x800000)), 0);
}

TEST_F(TextTest, TextBoxAlignsAndMeasures) {
  open_display();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 12, 0, 0, 0, 0);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  // 6 pixels per Latin letter: "aaaa bbbb" breaks into two lines in a 40-pixel box.
  EXPECT_EQ(kuDraw::TextBoxHeight(0, 0, 40, 100, "aaaa bbbb"), 24);
  // The measured width is that of the wider line, 4 letters * 6 = 24. Two lines of height 12 gave
  // the 24 above.
  EXPECT_EQ(kuDraw::text.measured.right, 24);
  // Nine characters take 54 pixels and fit in 200, so one line is left. Line feeds break the text
  // below regardless of width.
  EXPECT_EQ(kuDraw::TextBoxHeight(0, 0, 200, 100, "aaaa bbbb"), 12);
  EXPECT_EQ(kuDraw::TextBoxHeight(0, 0, 200, 100, "一行目\n二行目\n三行目"), 36);
  for (int alignment : {0, 1, 2, 3}) {
    kuDraw::Clear();
    kuDraw::TextBox(100, 100, 300, 200, "MMMM", alignment);
    // "MMMM" is 24 wide in a box of 200: centred it starts at 100 + (200 - 24) / 2 = 188,
    // right-aligned at 300 - 24 = 276.
    platform::Rect left{100, 100, 124, 112}, centre{188, 100, 212, 112}, right{276, 100, 300, 112};
    EXPECT_EQ(count_not(back(), left, 0) > 0, alignment == 0) << alignment;
    EXPECT_EQ(count_not(back(), centre, 0) > 0, alignment == 1) << alignment;
    // Alignment 3 matches none of the three comparisons, so it must leave all three places empty.
    EXPECT_EQ(count_not(back(), right, 0) > 0, alignment == 2) << alignment;
  }
  kuDraw::TextEnd();
}

TEST_F(TextTest, AngledTextRunsUpwards) {
  open_display();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 16, 90, 0, 0, 0);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  kuDraw::TextOut(100, 300, "ABCDEFGH");
  kuDraw::TextEnd();
  // The pass takes degrees, the font description tenths of a degree.
  EXPECT_EQ(kuDraw::text.description->escapement, 900);
  // At 90 degrees the line goes up from (100, 300), its cell to the right of x = 100.
  EXPECT_GT(count_not(back(), {100, 240, 116, 300}, 0), 20);
  EXPECT_EQ(count_not(back(), {120, 0, 800, 600}, 0), 0);
  EXPECT_EQ(count_not(back(), {0, 301, 800, 600}, 0), 0);
}

TEST_F(TextTest, UnderlineDrawsALineUnderTheText) {
  open_display();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 16, 0, 0, 0, 1);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  kuDraw::TextOut(0, 0, "    ");  // spaces draw nothing but their underline
  kuDraw::TextEnd();
  int lit_rows = 0;
  // Four spaces of 8 pixels make 32. A row counts only when it is lit across that full width,
  // which tells a line from stray pixels.
  for (int y = 0; y < 16; ++y) lit_rows += count_not(back(), {0, y, 32, y + 1}, 0) == 32;
  EXPECT_GE(lit_rows, 1);
}

// No display is opened, so there is no back buffer to draw on. Most of these calls return nothing
// to check; getting through them is the test.
TEST_F(TextTest, PassWithoutDisplayDrawsNothingAndDoesNotFail) {
  kuDraw::TextBegin(kuDraw::kFaceGothic, 12, 0, 0, 0, 0);
  kuDraw::TextColor(0xFFFFFF, 0, 0);
  kuDraw::TextOut(0, 0, "abc");
  kuDraw::TextLayout(0, 0, 100, 100, "abc", 0);
  kuDraw::TextEnd();
  EXPECT_EQ(kuDraw::TextReveal(0.0f), 1);
  kuDraw::DebugText(0, 0, "abc");
}

}  // namespace

namespace {

using text_test::TextTest;

// The display goes while both a pass and a context are open. TextEnd must still close the pass,
// and kNotLocked shows that the context was dropped along with the back buffer.
TEST_F(TextTest, ReleasingTheDisplayDuringAPassLeavesNothingDangling) {
  open_display();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 12, 0, 0, 0, 0);
  ASSERT_EQ(kuDraw::GetDC(), platform::kOk);
  kuDraw::ReleaseScreen();
  kuDraw::TextOut(0, 0, "a");  // the context went with the back buffer: nothing is drawn
  kuDraw::TextEnd();
  EXPECT_FALSE(kuDraw::text.pass_open);
  EXPECT_EQ(kuDraw::ReleaseDC(), platform::kNotLocked);
}

}  // namespace

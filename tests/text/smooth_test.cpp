// Smooth blocks: the 3 x 3 reduction mixing glyph edges into the picture beneath, in 16-bit and
// 32-bit layouts, and its bounds.
#include <algorithm>
#include <string>

#include "text_fixture.h"

namespace {

using text_test::TextTest;

struct Channels {
  int shift[3];
  std::uint32_t max;
};

// The reduction worked out independently from the Font buffer and the back buffer.
std::uint32_t expected_pixel(const platform::Surface& buffer, std::uint32_t under, int x, int y, int ox, int oy,
                             int src_w, int src_h, const Channels& ch) {
  std::uint32_t sum[3] = {0, 0, 0};
  int hits = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int sx = 2 * (x - ox) + dx, sy = 2 * (y - oy) + dy;
      if (sx < 0 || sy < 0 || sx >= src_w || sy >= src_h) continue;
      std::uint32_t p = TextTest::raw(buffer, sx, sy);
      if (!p) continue;
      ++hits;
      for (int c = 0; c < 3; ++c) sum[c] += (p >> ch.shift[c]) & ch.max;
    }
  if (!hits) return 0;
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    std::uint32_t v = sum[c] + ch.max + (hits < 8 ? ((under >> ch.shift[c]) & ch.max) * (8 - hits) : 0);
    out |= std::min(v >> 3, ch.max) << ch.shift[c];
  }
  return out;
}

struct FormatCase {
  const char* name;
  Channels channels;
};

class SmoothTest : public TextTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(SmoothTest, EdgesMixWithThePictureBeneath) {
  open_display(GetParam().name);
  const std::uint32_t blue = pixel_of(0xFF0000);
  fill(back(), blue);
  kuDraw::SmoothTextBegin(kuDraw::kFaceGothic, 16);
  EXPECT_EQ(kuDraw::text.remembered_height, 32);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  const int left = 40, top = 30;
  kuDraw::SmoothText(left, top, 700, 500, "滑らか", 0);
  const platform::Rect box = kuDraw::text.entries[0];
  EXPECT_EQ(box.left, left);
  EXPECT_EQ(box.top, top);
  EXPECT_EQ(box.bottom, top + 16);
  EXPECT_EQ(kuDraw::text.entry_count, 4);

  // The Font buffer still holds the line at double size; every Font sprite pixel of the block is
  // the reduction of it over the blue picture.
  const platform::Surface& buffer = object(kuDraw::kObjectFontBuffer);
  const platform::Surface& font = object(kuDraw::kObjectFont);
  int src_w = 2 * (box.right - left);
  int mixed = 0, solid = 0, bad = 0;
  // Full white as the reduction writes it (in 5-6-5 the green channel keeps 5 bits).
  std::uint32_t white = 0;
  for (int c = 0; c < 3; ++c) white |= GetParam().channels.max << GetParam().channels.shift[c];
  for (int y = top; y < box.bottom; ++y)
    for (int x = left; x < box.right; ++x) {
      std::uint32_t want = expected_pixel(buffer, blue, x, y, left, top, src_w, 32, GetParam().channels);
      std::uint32_t got = raw(font, x, y);
      if (got != want && bad++ < 3) ADD_FAILURE() << "at " << x << "," << y << " got " << got << " want " << want;
      if (got != 0 && got != white) ++mixed;
      if (got == white) ++solid;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_GT(mixed, 20);  // edges carry some of the blue beneath
  EXPECT_GT(solid, 0);
  // Copied onto the back buffer: outside the glyphs the picture stays.
  EXPECT_EQ(raw(back(), left - 1, top), blue);
  EXPECT_EQ(raw(back(), box.right, box.bottom), blue);
  kuDraw::SmoothTextEnd();
  EXPECT_FALSE(kuDraw::text.pass_open);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmoothTest,
                         testing::Values(FormatCase{"565", {{11, 6, 0}, 31}}, FormatCase{"8888", {{16, 8, 0}, 255}}),
                         [](const auto& info) { return std::string("rgb") + info.param.name; });

TEST_F(TextTest, SmoothBlockWrapsHangsAndStopsAtTheBottom) {
  open_display();
  kuDraw::SmoothTextBegin(kuDraw::kFaceGothic, 16);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  int kana = (kuDraw::text.dc->text_extent("あ").width + 1) & ~1;  // doubled units, even
  // Three kana stay just short of the right limit; the fourth character reaches it.
  const int right = 100 + 3 * kana / 2 + 1;
  kuDraw::SmoothText(100, 0, right, 600, "あいう。え", 0);
  // "。" reaches the right limit and hangs; "え" starts the second line.
  EXPECT_EQ(kuDraw::text.entry_count, 5);
  EXPECT_EQ(kuDraw::text.entries[4].left, 100);
  EXPECT_EQ(kuDraw::text.entries[4].top, 16);
  EXPECT_GT(count_not(object(kuDraw::kObjectFont), {100 + 3 * kana / 2, 0, 100 + 2 * kana, 16}, 0), 0);
  // Nothing below the bottom limit.
  kuDraw::SmoothText(100, 0, right, 20, "あいうえおかきくけこ", 0);
  EXPECT_EQ(count_not(object(kuDraw::kObjectFont), {0, 20, 800, 600}, 0), 0);
  kuDraw::SmoothTextEnd();
}

TEST_F(TextTest, SmoothBlockStaysInsideAClipRectangleLargerThanTheScreen) {
  open_display();
  kuDraw::SetClip(-500, -500, 5000, 5000);
  kuDraw::SmoothTextBegin(kuDraw::kFaceGothic, 24);
  kuDraw::TextColor(0xFFFFFF, 0x0000FF, 1);
  kuDraw::SmoothText(780, 590, 5000, 5000, "はみ出す文字", kuDraw::kTextShadow);
  kuDraw::SmoothText(-30, -10, 5000, 5000, "左上", kuDraw::kTextShadow);
  EXPECT_GT(count_not(object(kuDraw::kObjectFont), {0, 0, 20, 30}, 0), 0);
  kuDraw::SmoothTextEnd();
}

TEST_F(TextTest, SmoothBlockRecordsAtMostTheTable) {
  open_display();
  kuDraw::SmoothTextBegin(kuDraw::kFaceGothic, 4);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  std::string long_text(6000, 'i');
  kuDraw::SmoothText(0, 0, 800, 600, long_text.c_str(), 0);
  EXPECT_EQ(kuDraw::text.entry_count, kuDraw::kLayoutEntries);
  kuDraw::SmoothTextEnd();
}

}  // namespace

namespace {

using text_test::TextTest;

TEST_F(TextTest, PreparedSmoothBlockWaitsForTheReveal) {
  open_display();
  kuDraw::SmoothTextBegin(kuDraw::kFaceMincho, 16);
  kuDraw::TextColor(0xFFFFFF, 0, 1);
  kuDraw::SmoothTextPrepare(10, 10, 700, 500, "明朝", 0);
  EXPECT_EQ(count_not(back(), {0, 0, 800, 600}, 0), 0);
  EXPECT_GT(count_not(object(kuDraw::kObjectFont), {10, 10, 50, 26}, 0), 0);
  EXPECT_EQ(kuDraw::TextReveal(0.0f), 1);
  EXPECT_GT(count_not(back(), {10, 10, 50, 26}, 0), 0);
  // The smooth pass stays open on the Font buffer.
  EXPECT_TRUE(kuDraw::text.smooth);
  EXPECT_EQ(kuDraw::text.surface, kuDraw::ObjectSurface(kuDraw::kObjectFontBuffer));
  kuDraw::TextEnd();  // a normal pass's end leaves the smooth pass alone
  EXPECT_TRUE(kuDraw::text.pass_open);
  kuDraw::SmoothTextEnd();
  EXPECT_FALSE(kuDraw::text.pass_open);
}

}  // namespace

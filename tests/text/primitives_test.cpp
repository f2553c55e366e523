// Primitives on the back buffer: the context pair, pixels, shapes, hatch modes, the clip rectangle.
#include "text_fixture.h"

namespace {

using text_test::TextTest;

// The base SetUp must run first: it selects the headless backend and clears the state that
// open_display then builds on.
class PrimitivesTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    open_display();
  }
};

// The second ReleaseDC answers kNotLocked, so one release undoes one GetDC. A lost surface fails
// with its own code, kSurfaceLost.
TEST_F(PrimitivesTest, ContextPairOpensAndClosesTheBackBuffer) {
  EXPECT_EQ(kuDraw::GetDC(), platform::kOk);
  EXPECT_NE(kuDraw::primitives.dc, nullptr);
  EXPECT_EQ(kuDraw::ReleaseDC(), platform::kOk);
  EXPECT_EQ(kuDraw::ReleaseDC(), platform::kNotLocked);
  back().mark_lost();
  EXPECT_EQ(kuDraw::GetDC(), platform::kSurfaceLost);
  back().restore();
}

TEST_F(PrimitivesTest, PixelsRoundTripInTheBackBufferFormat) {
  EXPECT_EQ(kuDraw::SetPixel(5, 6, 0x0000FF), platform::kOk);
  // The colour argument keeps red in its low byte. 0xFF narrows to five bits, 31, and 31 << 11 is
  // 0xF800.
  EXPECT_EQ(raw(back(), 5, 6), 0xF800u);
  int r = -1, g = -1, b = -1;
  kuDraw::GetPixel(5, 6, &r, &g, &b);
  // Channels widen by a plain shift: five bits give 31 << 3 = 248, six bits give 63 << 2 = 252.
  // Full white therefore never reads back as 255.
  EXPECT_EQ(r, 248);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  kuDraw::SetPixel(7, 7, 0xFFFFFF);
  kuDraw::GetPixel(7, 7, &r, &g, &b);
  EXPECT_EQ(r, 248);
  EXPECT_EQ(g, 252);
  EXPECT_EQ(b, 248);
  // The remembered colour is the widened one that was read, not the 0xFFFFFF that was written.
  EXPECT_EQ(kuDraw::primitives.last_color, 0xF8FCF8u);
  // Column 800 is one past the last. The answer 255 can't be mistaken for a 5-6-5 pixel, whose red
  // stops at 248.
  kuDraw::GetPixel(800, 0, &r, &g, &b);
  EXPECT_EQ(r, 255);
}

TEST_F(PrimitivesTest, ShapesIgnoreTheClipRectangle) {
  // The shapes below lie wholly outside this rectangle, so a shape that obeyed it would leave its
  // pixels at 0.
  kuDraw::SetClip(100, 100, 200, 200);
  kuDraw::Line(0, 10, 50, 10, 0xFFFFFF, 1);
  kuDraw::Rectangle(300, 300, 310, 310, 0x00FF00, 0x0000FF, 1);
  kuDraw::InvertRect(0, 500, 10, 510);
  kuDraw::Point curve[4] = {{400, 50}, {420, 0}, {440, 100}, {460, 50}};
  kuDraw::Bezier(curve, 4, 0xFFFFFF, 2);
  EXPECT_EQ(count(back(), {0, 10, 50, 11}, 0xFFFF), 50);
  EXPECT_EQ(raw(back(), 50, 10), 0u);  // the end point is not drawn
  EXPECT_EQ(raw(back(), 300, 300), pixel_of(0x0000FF));
  EXPECT_EQ(raw(back(), 305, 305), pixel_of(0x00FF00));
  EXPECT_EQ(count(back(), {0, 500, 10, 510}, 0xFFFF), 100);
  EXPECT_GT(count(back(), {395, 0, 465, 100}, 0xFFFF), 60);
  EXPECT_EQ(raw(back(), 400, 50), 0xFFFFu);
  EXPECT_EQ(raw(back(), 460, 50), 0xFFFFu);
}

TEST_F(PrimitivesTest, PolygonHatchModes) {
  const std::uint32_t red = pixel_of(0x0000FF), blue = pixel_of(0xFF0000), green = pixel_of(0x00FF00);
  kuDraw::Point square[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
  // The margin of 8 keeps the outline out of the counts, and 48 x 48 holds exactly 6 x 6 hatch
  // cells.
  const platform::Rect inside{8, 8, 56, 56};
  const int area = 48 * 48;
  for (int mode : {0, 1, 2}) {
    fill(back(), green);
    EXPECT_EQ(kuDraw::Polygon(square, 4, 0x0000FF, 0xFF0000, 1, mode), platform::kOk);
    int r = count(back(), inside, red), b = count(back(), inside, blue), g = count(back(), inside, green);
    EXPECT_EQ(raw(back(), 0, 32), red) << mode;  // the outline in every mode
    if (mode == 0) {
      EXPECT_EQ(g, area);  // outline only
    } else {
      // Two diagonals in every 8 x 8 cell: a quarter of the pixels are hatch lines.
      EXPECT_EQ(r, area / 4) << mode;
      // Of 2304 pixels 576 are hatch lines. The other 1728 turn blue in mode 1 and keep the green
      // beneath in mode 2.
      EXPECT_EQ(b, mode == 1 ? area * 3 / 4 : 0) << mode;
      EXPECT_EQ(g, mode == 2 ? area * 3 / 4 : 0) << mode;
    }
  }
  // A context left open by GetDC keeps its own state across a shape.
  ASSERT_EQ(kuDraw::GetDC(), platform::kOk);
  // Opaque is the opposite of what the see-through gaps of mode 2 need, so a background mode
  // leaking out of Polygon would show here.
  kuDraw::primitives.dc->set_background_mode(platform::BackgroundMode::Opaque);
  kuDraw::Polygon(square, 4, 0x0000FF, 0xFF0000, 1, 2);
  EXPECT_EQ(kuDraw::primitives.dc->background_mode(), platform::BackgroundMode::Opaque);
  kuDraw::ReleaseDC();
}

TEST_F(PrimitivesTest, ShapesWithoutPointsOrOutsideDrawNothing) {
  EXPECT_EQ(kuDraw::Polygon(nullptr, 3, 0xFFFFFF, 0, 1, 1), platform::kOk);
  kuDraw::Point one[1] = {{10, 10}};
  kuDraw::Bezier(one, 1, 0xFFFFFF, 1);
  kuDraw::Line(-5000, -5000, -10, -10, 0xFFFFFF, 30);
  kuDraw::Rectangle(900, 900, 1000, 1000, 0xFFFFFF, 0xFFFFFF, 1);
  EXPECT_EQ(count_not(back(), {0, 0, 800, 600}, 0), 0);
}

// This runs on TextTest itself, whose SetUp opens no display.
TEST_F(TextTest, ShapesWithoutADisplayAnswerAFailure) {
  EXPECT_NE(kuDraw::GetDC(), platform::kOk);
  EXPECT_NE(kuDraw::Line(0, 0, 5, 5, 0, 1), platform::kOk);
  int r = 0, g = 0, b = 0;
  kuDraw::GetPixel(0, 0, &r, &g, &b);
  // The 255 replaces the 0 set above, so a failed read still writes its outputs.
  EXPECT_EQ(r, 255);
  EXPECT_EQ(kuDraw::SaveScreen("none.bmp", 10, 10), 0);
}

}  // namespace

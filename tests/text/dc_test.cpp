// Drawing contexts on plain surfaces: colours, pixels, shapes and clipping to the surface.
#include <gtest/gtest.h>

#include <memory>

#include "platform/dc/device_context.h"

using namespace platform;

namespace {

// Pairs an in-memory surface with an open drawing context for the length of one test. The
// constructor opens the context and the destructor closes it; the destructor body runs before the
// members are destroyed, so the surface still exists at that point. Tests draw through dc, then
// look at the result through get_pixel, which gives a ColorRef, or through raw, which gives the
// stored bits.
struct Canvas {
  std::unique_ptr<Surface> surface;
  DrawingContext* dc = nullptr;
  explicit Canvas(int w = 32, int h = 32, PixelFormat f = PixelFormat::rgb565()) {
    surface = Surface::create(w, h, f, Placement::System, 6);
    EXPECT_EQ(open_drawing_context(*surface, &dc), kOk);
  }
  ~Canvas() { close_drawing_context(*surface); }
  // Steps down by pitch because a row in memory may be longer than its pixels. The coordinates
  // must lie on the surface, as they go straight into the address.
  std::uint32_t raw(int x, int y) const {
    const Surface& s = *surface;
    const std::uint8_t* p = s.data() + y * s.pitch() + x * s.format().bytes_per_pixel();
    return s.format().bits == 16 ? *reinterpret_cast<const std::uint16_t*>(p) : *reinterpret_cast<const std::uint32_t*>(p);
  }
  // Compares colours as they read back, so white on a 565 surface has to be asked for as 0xF8FCF8;
  // 0xFFFFFF would count 0.
  int count(ColorRef c) const {
    int n = 0;
    for (int y = 0; y < surface->height(); ++y)
      for (int x = 0; x < surface->width(); ++x) n += dc->get_pixel(x, y) == c;
    return n;
  }
};

// A ColorRef keeps red in its lowest byte, while these formats keep it in their highest colour
// bits, so 0x0000FF is stored as 0xF800 in 565.
struct ColorCase {
  PixelFormat format;
  ColorRef given;
  std::uint32_t raw;
  ColorRef read_back;
};

TEST(DrawingContext, ColourMapsToTheFormatAndReadsBackStable) {
  // For 0x804020 in 565, red 0x20 >> 3 = 4, green 0x40 >> 2 = 16 and blue 0x80 >> 3 = 16, giving 4
  // << 11 | 16 << 5 | 16 = 0x2210. Reading shifts each part back with zeros in the lost bits,
  // hence 0xF8FCF8 for white.
  const ColorCase cases[] = {
      {PixelFormat::rgb565(), 0xFFFFFF, 0xFFFF, 0xF8FCF8},
      {PixelFormat::rgb565(), 0x0000FF, 0xF800, 0x0000F8},
      {PixelFormat::rgb565(), 0x804020, 0x2210, 0x804020},
      {PixelFormat::rgb555(), 0xFFFFFF, 0x7FFF, 0xF8F8F8},
      {PixelFormat::rgb555(), 0x00FF00, 0x03E0, 0x00F800},
      {PixelFormat::xrgb8888(), 0x123456, 0x563412, 0x123456},
  };
  for (const ColorCase& c : cases) {
    Canvas canvas(4, 4, c.format);
    // The return value is the colour as stored, not the one passed in.
    EXPECT_EQ(canvas.dc->set_pixel(1, 2, c.given), c.read_back);
    EXPECT_EQ(canvas.raw(1, 2), c.raw) << std::hex << c.given;
    EXPECT_EQ(canvas.dc->get_pixel(1, 2), c.read_back);
    // Setting what was read gives the same pixel again.
    canvas.dc->set_pixel(1, 2, c.read_back);
    EXPECT_EQ(canvas.raw(1, 2), c.raw);
  }
}

TEST(DrawingContext, PixelsOutsideTheSurfaceAreRefused) {
  Canvas canvas(4, 4);
  EXPECT_EQ(canvas.dc->get_pixel(-1, 0), kInvalidColor);
  EXPECT_EQ(canvas.dc->get_pixel(4, 0), kInvalidColor);
  EXPECT_EQ(canvas.dc->set_pixel(0, 4, 0xFFFFFF), kInvalidColor);
  // A new surface is all 0, so 16 zero pixels out of 4 x 4 show that the refused write did not
  // land in another row.
  EXPECT_EQ(canvas.count(0), 16);
}

TEST(DrawingContext, LineLeavesItsEndPointUndrawn) {
  Canvas canvas;
  canvas.dc->set_pen({0xFFFFFF, 1});
  canvas.dc->move_to(2, 3);
  canvas.dc->line_to(9, 3);
  for (int x = 2; x < 9; ++x) EXPECT_EQ(canvas.dc->get_pixel(x, 3), 0xF8FCF8u) << x;
  EXPECT_EQ(canvas.dc->get_pixel(9, 3), 0u);
  // Columns 2 to 8 make 7 pixels; the total also rules out strays elsewhere.
  EXPECT_EQ(canvas.count(0xF8FCF8), 7);
  // Diagonal: one pixel per step.
  canvas.dc->move_to(0, 10);
  canvas.dc->line_to(5, 15);
  EXPECT_EQ(canvas.dc->get_pixel(4, 14), 0xF8FCF8u);
  EXPECT_EQ(canvas.dc->get_pixel(5, 15), 0u);
}

TEST(DrawingContext, WidePenCoversItsWidth) {
  Canvas canvas;
  canvas.dc->set_pen({0x0000FF, 5});
  canvas.dc->move_to(5, 16);
  canvas.dc->line_to(25, 16);
  // Five rows centred on 16 are 14 to 18. Column 15 is mid-line, so the shape of the line's ends
  // does not matter.
  for (int y = 14; y <= 18; ++y) EXPECT_EQ(canvas.dc->get_pixel(15, y), 0x0000F8u) << y;
  EXPECT_EQ(canvas.dc->get_pixel(15, 13), 0u);
  EXPECT_EQ(canvas.dc->get_pixel(15, 19), 0u);
}

TEST(DrawingContext, RectangleFramesWithThePenAndFillsWithTheBrush) {
  Canvas canvas;
  canvas.dc->set_pen({0x0000FF, 1});
  canvas.dc->set_brush({BrushStyle::Solid, 0x00FF00});
  canvas.dc->rectangle(4, 4, 10, 9);
  // Frame on columns 4 and 9, rows 4 and 8; inside green; nothing at 10 or 9 (row).
  EXPECT_EQ(canvas.dc->get_pixel(4, 4), 0x0000F8u);
  EXPECT_EQ(canvas.dc->get_pixel(9, 8), 0x0000F8u);
  EXPECT_EQ(canvas.dc->get_pixel(9, 6), 0x0000F8u);
  EXPECT_EQ(canvas.dc->get_pixel(6, 8), 0x0000F8u);
  EXPECT_EQ(canvas.dc->get_pixel(5, 5), 0x00FC00u);
  EXPECT_EQ(canvas.dc->get_pixel(8, 7), 0x00FC00u);
  EXPECT_EQ(canvas.dc->get_pixel(10, 6), 0u);
  EXPECT_EQ(canvas.dc->get_pixel(6, 9), 0u);
  // Right and bottom are exclusive, so the shape is 6 columns by 5 rows. The two full rows give 2
  // * 6, the two columns add the 3 rows between them, and 4 * 3 pixels remain for the brush.
  EXPECT_EQ(canvas.count(0x0000F8), 2 * 6 + 2 * 3);
  EXPECT_EQ(canvas.count(0x00FC00), 4 * 3);
}

TEST(DrawingContext, HatchedBrushOpaqueAndTransparent) {
  for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
    Canvas canvas;
    canvas.dc->set_brush({BrushStyle::DiagonalCross, 0xFFFFFF});
    canvas.dc->set_background_color(0x0000FF);
    canvas.dc->set_background_mode(mode);
    canvas.dc->set_pen({0x00FF00, 1});
    Vertex square[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    canvas.dc->polygon(square, 4);
    // Inside: hatch lines on both diagonals of each 8 x 8 cell.
    EXPECT_EQ(canvas.dc->get_pixel(3, 3), 0xF8FCF8u);
    // With x and y taken modulo 8, one diagonal is x = y and the other x + y = 7. (4, 3) is on the
    // second, while (5, 3) is on neither and so shows the gap between lines.
    EXPECT_EQ(canvas.dc->get_pixel(4, 3), 0xF8FCF8u);
    EXPECT_EQ(canvas.dc->get_pixel(11, 11), 0xF8FCF8u);
    EXPECT_EQ(canvas.dc->get_pixel(5, 3), mode == BackgroundMode::Opaque ? 0x0000F8u : 0u);
    // This pixel is also on a hatch line, so green here means the outline is drawn over the fill.
    EXPECT_EQ(canvas.dc->get_pixel(0, 8), 0x00FC00u);  // outline
    EXPECT_EQ(canvas.dc->get_pixel(20, 20), 0u);
  }
}

TEST(DrawingContext, HollowPolygonDrawsOnlyItsOutline) {
  Canvas canvas;
  canvas.dc->set_brush({BrushStyle::Hollow, 0xFFFFFF});
  canvas.dc->set_pen({0x00FF00, 1});
  Vertex tri[3] = {{2, 2}, {20, 2}, {2, 20}};
  canvas.dc->polygon(tri, 3);
  EXPECT_EQ(canvas.dc->get_pixel(10, 2), 0x00FC00u);
  EXPECT_EQ(canvas.dc->get_pixel(2, 10), 0x00FC00u);
  EXPECT_EQ(canvas.dc->get_pixel(6, 6), 0u);
}

TEST(DrawingContext, BezierRunsFromFirstToLastPoint) {
  Canvas canvas;
  canvas.dc->set_pen({0xFFFFFF, 1});
  Vertex p[4] = {{1, 30}, {1, 1}, {30, 1}, {30, 30}};
  canvas.dc->bezier(p, 4);
  EXPECT_EQ(canvas.dc->get_pixel(1, 30), 0xF8FCF8u);
  // Unlike line_to, the curve draws its last point.
  EXPECT_EQ(canvas.dc->get_pixel(30, 30), 0xF8FCF8u);
  // The curve's top passes y = 1 + 0.75 * 29 / ... near the middle column at about y 8.
  int top = -1;
  // Halfway along, x = (1 + 3 * 1 + 3 * 30 + 30) / 8 = 15.5 and y = (30 + 3 * 1 + 3 * 1 + 30) / 8
  // = 8.25, so the first hit in column 15 should be near row 8. If nothing is hit, top stays -1
  // and the lower bound fails.
  for (int y = 0; y < 32 && top < 0; ++y)
    if (canvas.dc->get_pixel(15, y) == 0xF8FCF8u) top = y;
  EXPECT_GE(top, 7);
  EXPECT_LE(top, 9);
}

TEST(DrawingContext, InvertRectFlipsColourBitsInsideOnly) {
  Canvas canvas(8, 8, PixelFormat::xrgb8888());
  canvas.dc->set_pixel(2, 2, 0x102030);
  canvas.dc->invert_rect({1, 1, 4, 4});
  // Each channel becomes 0xFF minus itself: 0x10, 0x20, 0x30 turn into 0xEF, 0xDF, 0xCF. A second
  // inversion therefore restores the pixel.
  EXPECT_EQ(canvas.dc->get_pixel(2, 2), 0xEFDFCFu);
  EXPECT_EQ(canvas.dc->get_pixel(1, 1), 0xFFFFFFu);
  EXPECT_EQ(canvas.raw(1, 1), 0x00FFFFFFu);  // the unused byte stays 0
  EXPECT_EQ(canvas.dc->get_pixel(4, 4), 0u);
  canvas.dc->invert_rect({-100, -100, 100, 100});  // clipped to the surface
  EXPECT_EQ(canvas.dc->get_pixel(2, 2), 0x102030u);
}

TEST(DrawingContext, ShapesFarOutsideAreClippedToTheSurface) {
  Canvas canvas(16, 16);
  canvas.dc->set_pen({0xFFFFFF, 3});
  canvas.dc->move_to(-2000000000, 8);
  // The ends are 4000000000 apart, more than a 32-bit int holds, so lengths and slopes have to be
  // worked out in a wider type.
  canvas.dc->line_to(2000000000, 8);
  EXPECT_EQ(canvas.dc->get_pixel(0, 8), 0xF8FCF8u);
  EXPECT_EQ(canvas.dc->get_pixel(15, 8), 0xF8FCF8u);
  canvas.dc->set_brush({BrushStyle::Solid, 0x0000FF});
  canvas.dc->rectangle(-1000000, -1000000, 1000000, 1000000);
  canvas.dc->rectangle(-2147483000, -2147483000, 2147483000, 2147483000);
  Vertex huge[3] = {{-1000000, -1000000}, {1000000, -5}, {-5, 1000000}};
  canvas.dc->polygon(huge, 3);
  Vertex wild[4] = {{-2147483000, 5}, {2147483000, -2147483000}, {-2147483000, 2147483000}, {2147483000, 5}};
  canvas.dc->bezier(wild, 4);
  // Both rectangles have their frames far off the surface, so the brush covers all of it; red here
  // also shows that the later curve left this pixel alone.
  EXPECT_EQ(canvas.dc->get_pixel(3, 3), 0x0000F8u);
}

TEST(DrawingContext, OpenOnALostSurfaceFailsAndCloseNeedsAnOpen) {
  auto s = Surface::create(4, 4, PixelFormat::rgb565(), Placement::Display);
  DrawingContext* dc = nullptr;
  EXPECT_EQ(close_drawing_context(*s), kNotLocked);
  s->mark_lost();
  EXPECT_EQ(open_drawing_context(*s, &dc), kSurfaceLost);
  // A failed open leaves the caller's pointer as it was.
  EXPECT_EQ(dc, nullptr);
  s->restore();
  ASSERT_EQ(open_drawing_context(*s, &dc), kOk);
  dc->set_text_color(0x123456);
  EXPECT_EQ(close_drawing_context(*s), kOk);
  // A new open starts from the default state again.
  ASSERT_EQ(open_drawing_context(*s, &dc), kOk);
  EXPECT_EQ(dc->text_color(), 0u);
  EXPECT_EQ(dc->background_mode(), BackgroundMode::Opaque);
  EXPECT_EQ(close_drawing_context(*s), kOk);
}

}  // namespace

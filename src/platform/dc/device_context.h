// Drawing contexts on surfaces: pixels, pens, brushes, shapes and text drawn straight into a
// surface's memory in its own pixel format.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dc/color.h"
#include "platform/surface/surface.h"

namespace platform {

class Font;

struct Vertex {
  int x = 0, y = 0;
};

struct Extent {
  int width = 0, height = 0;
  bool operator==(const Extent&) const = default;
};

enum class BackgroundMode { Transparent, Opaque };

enum class BrushStyle {
  Hollow,         // fills nothing
  Solid,          // fills with the brush colour
  DiagonalCross,  // 8 x 8 cross-hatch in the brush colour over the background colour or mode
};

struct Pen {
  ColorRef color = 0;
  int width = 1;  // 0 counts as 1
};

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  ColorRef color = 0xFFFFFF;
};

// Layout flags of draw_text.
constexpr unsigned kTextLeft = 0x0;
constexpr unsigned kTextCenter = 0x1;
constexpr unsigned kTextRight = 0x2;
constexpr unsigned kTextWordBreak = 0x10;
// Measure only: the rectangle gets the text's extent, nothing is drawn.
constexpr unsigned kTextCalcRect = 0x400;

// A drawing context opened on a surface. Every open starts from the same state: a black pen of
// width 1, a white solid brush, black text on an opaque white background, no font chosen (text
// then uses the standard Gothic face at 12 pixels), pen position (0, 0). Drawing clips to the
// surface; the pixel memory is used directly, so the surface must outlive its open context.
class DrawingContext;
Result open_drawing_context(Surface& surface, DrawingContext** out);
Result close_drawing_context(Surface& surface);

class DrawingContext : public DrawingContextHook {
 public:
  explicit DrawingContext(Surface& surface);
  ~DrawingContext() override;

  Surface& surface() { return *surface_; }
  void reset_state();

  void set_pen(const Pen& pen) { pen_ = pen; }
  const Pen& pen() const { return pen_; }
  void set_brush(const Brush& brush) { brush_ = brush; }
  const Brush& brush() const { return brush_; }
  void set_text_color(ColorRef c) { text_color_ = c; }
  ColorRef text_color() const { return text_color_; }
  void set_background_color(ColorRef c) { background_color_ = c; }
  ColorRef background_color() const { return background_color_; }
  void set_background_mode(BackgroundMode m) { background_mode_ = m; }
  BackgroundMode background_mode() const { return background_mode_; }
  // The font for text; returns the one it replaces. Null selects the default font.
  std::shared_ptr<Font> select_font(std::shared_ptr<Font> font);
  const std::shared_ptr<Font>& font() const { return font_; }

  // Pixels. get_pixel answers kInvalidColor outside the surface; set_pixel answers the colour
  // the pixel really got (the colour in the surface's precision), kInvalidColor outside.
  ColorRef get_pixel(int x, int y) const;
  ColorRef set_pixel(int x, int y, ColorRef color);

  // Shapes with the current pen and brush. A line leaves its end point undrawn; a rectangle's
  // right and bottom are exclusive; polygons fill by the even-odd rule and close themselves.
  void move_to(int x, int y);
  void line_to(int x, int y);
  void rectangle(int left, int top, int right, int bottom);
  void polygon(const Vertex* points, int count);
  // Cubic Bézier segments: count = 3 x segments + 1 (extra points are ignored).
  void bezier(const Vertex* points, int count);
  // Inverts every colour bit of the rectangle's pixels.
  void invert_rect(const Rect& rect);

  // Text with the current font, text colour and background. The point is the top-left corner of
  // the text's cell; opaque mode fills the cell behind it.
  Extent text_extent(std::string_view sjis);
  void text_out(int x, int y, std::string_view sjis);
  // Text laid out in a rectangle: one line per line feed, and with kTextWordBreak also at spaces
  // and between double-byte characters where a line would pass the right edge. Lines are aligned
  // left, centred or right and clipped to the rectangle. Answers the height of the text; with
  // kTextCalcRect the rectangle's right and bottom are set to the extent instead of drawing.
  int draw_text(Rect* rect, std::string_view sjis, unsigned format);

  // Raw access for the shape and text rasterisers.
  void fill_span(int x0, int x1, int y, std::uint32_t pixel, const Rect& clip);
  void plot(int x, int y, std::uint32_t pixel);
  Rect bounds() const { return {0, 0, surface_->width(), surface_->height()}; }
  std::uint32_t pixel_of(ColorRef c) const { return pixel_from_color(surface_->format(), c); }

 private:
  friend Result open_drawing_context(Surface& surface, DrawingContext** out);
  friend Result close_drawing_context(Surface& surface);

  // The selected font, else the default one; null only when no face can be opened at all.
  Font* current_font();
  void draw_glyphs(int x, int y, std::string_view sjis, const Rect& clip, bool fill_background);
  void stroke_segment(int x0, int y0, int x1, int y1, bool draw_last);
  void stamp_pen(int x, int y, std::uint32_t pixel);
  void fill_polygon(const Vertex* points, int count);

  Surface* surface_;
  Pen pen_;
  Brush brush_;
  ColorRef text_color_ = 0;
  ColorRef background_color_ = 0xFFFFFF;
  BackgroundMode background_mode_ = BackgroundMode::Opaque;
  std::shared_ptr<Font> font_;
  std::shared_ptr<Font> default_font_;
  Vertex position_;
  int open_count_ = 0;  // opens not yet closed
};

// Open a drawing context on a surface. A lost surface answers kSurfaceLost and opens nothing.
// Opening an already open surface hands back the same context; each open needs its close.
Result open_drawing_context(Surface& surface, DrawingContext** out);
// Close one open of the surface's context; kNotLocked when none is open.
Result close_drawing_context(Surface& surface);

}  // namespace platform

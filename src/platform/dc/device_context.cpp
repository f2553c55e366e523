// Drawing context state, pixel access and the shape rasterisers (lines, rectangles, polygons,
// Bézier curves, inversion) working in the surface's own pixel format.
#include "platform/dc/device_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/fonts/font.h"

namespace platform {
namespace {

// Pixels are assembled low byte first, which matches write_raw, so a value read and written back
// leaves the same bytes. The memcpy needs no alignment of p. Any count other than 2, 3 or 4 is
// handled as a single byte.
std::uint32_t read_raw(const std::uint8_t* p, int bytes) {
  switch (bytes) {
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3:
      return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    default:
      return p[0];
  }
}

// Stores exactly the pixel's own bytes and drops higher bits of v. The 3-byte case goes byte by
// byte because a 4-byte store would overwrite the first byte of the next pixel.
void write_raw(std::uint8_t* p, int bytes, std::uint32_t v) {
  switch (bytes) {
    case 2: {
      auto w = static_cast<std::uint16_t>(v);
      std::memcpy(p, &w, 2);
      break;
    }
    case 3:
      p[0] = static_cast<std::uint8_t>(v);
      p[1] = static_cast<std::uint8_t>(v >> 8);
      p[2] = static_cast<std::uint8_t>(v >> 16);
      break;
    case 4:
      std::memcpy(p, &v, 4);
      break;
    default:
      p[0] = static_cast<std::uint8_t>(v);
  }
}

// Rectangles that do not meet give right <= left or bottom <= top, which callers treat as empty
// because their loops then never run.
Rect intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The system's diagonal-cross hatch: an 8 x 8 cell with both diagonals set, aligned to the
// surface's origin.
bool hatch_bit(int x, int y) {
  // Row 0 of the cell sets x = 0 and x = 7, row 1 sets x = 1 and x = 6. Since x and y are surface
  // coordinates, the hatches of neighbouring shapes join up.
  return ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
}

}  // namespace

DrawingContext::DrawingContext(Surface& surface) : surface_(&surface) {}

DrawingContext::~DrawingContext() = default;

// Runs when the open count rises from 0 to 1, so each outermost open starts from the same
// defaults. default_font_ is left alone, so it need not be opened again.
void DrawingContext::reset_state() {
  pen_ = Pen{};
  brush_ = Brush{};
  text_color_ = 0;
  background_color_ = 0xFFFFFF;
  background_mode_ = BackgroundMode::Opaque;
  font_.reset();
  position_ = {};
}

std::shared_ptr<Font> DrawingContext::select_font(std::shared_ptr<Font> font) {
  // The previous selection goes back to the caller, who can select it again later. Selecting null
  // makes current_font fall back to the default font.
  return std::exchange(font_, std::move(font));
}

// The default font is opened on first need and then kept. If opening gives null, the result is
// null too and the next call tries again, so callers must check it.
Font* DrawingContext::current_font() {
  if (font_) return font_.get();
  if (!default_font_) {
    FontSpec spec;
    spec.face = "標準ゴシック";
    spec.height = 12;
    default_font_ = open_font(spec);
  }
  return default_font_.get();
}

ColorRef DrawingContext::get_pixel(int x, int y) const {
  // The invalid answer cannot be mistaken for a pixel, because make_color leaves the top byte
  // zero.
  if (x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return kInvalidColor;
  int bpp = surface_->format().bytes_per_pixel();
  const Surface& s = *surface_;
  const std::uint8_t* p = s.data() + static_cast<std::ptrdiff_t>(y) * surface_->pitch() + x * bpp;
  return color_from_pixel(surface_->format(), read_raw(p, bpp));
}

ColorRef DrawingContext::set_pixel(int x, int y, ColorRef color) {
  if (x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return kInvalidColor;
  std::uint32_t pixel = pixel_of(color);
  plot(x, y, pixel);
  // The answer is the colour as stored, not as asked for: red 255 in a 5-bit channel comes back as
  // 248.
  return color_from_pixel(surface_->format(), pixel);
}

void DrawingContext::plot(int x, int y, std::uint32_t pixel) {
  if (x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return;
  int bpp = surface_->format().bytes_per_pixel();
  write_raw(surface_->data() + static_cast<std::ptrdiff_t>(y) * surface_->pitch() + x * bpp, bpp, pixel);
}

// Fills the half-open range [x0, x1). Only clip limits the writes, so clip must itself lie within
// the surface; callers pass bounds() or a rectangle already cut to it.
void DrawingContext::fill_span(int x0, int x1, int y, std::uint32_t pixel, const Rect& clip) {
  if (y < clip.top || y >= clip.bottom) return;
  x0 = std::max(x0, clip.left);
  x1 = std::min(x1, clip.right);
  if (x0 >= x1) return;
  int bpp = surface_->format().bytes_per_pixel();
  std::uint8_t* row = surface_->data() + static_cast<std::ptrdiff_t>(y) * surface_->pitch();
  if (bpp == 2) {
    auto* p = reinterpret_cast<std::uint16_t*>(row) + x0;
    std::fill(p, p + (x1 - x0), static_cast<std::uint16_t>(pixel));
  } else if (bpp == 4) {
    auto* p = reinterpret_cast<std::uint32_t*>(row) + x0;
    std::fill(p, p + (x1 - x0), pixel);
  } else {
    for (int x = x0; x < x1; ++x) write_raw(row + x * bpp, bpp, pixel);
  }
}

// A pen wider than one pixel is a round dot of that diameter dragged along the path.
void DrawingContext::stamp_pen(int x, int y, std::uint32_t pixel) {
  int w = std::max(1, pen_.width);
  if (w == 1) {
    plot(x, y, pixel);
    return;
  }
  // An even width has no middle pixel, so its centre sits half a pixel up and left. Width 4 covers
  // offsets -2 to 1 with radius 2: the outer rows have half = 1.32 and paint -1 to 0, the inner
  // rows have half = 1.94 and paint -2 to 1, giving rows of 2, 4, 4 and 2 pixels.
  double centre = (w % 2 == 0) ? -0.5 : 0.0;
  double radius = w / 2.0;
  Rect clip = bounds();
  int lo = -(w / 2);
  for (int dy = lo; dy < lo + w; ++dy) {
    double ry = dy - centre;
    double half = std::sqrt(std::max(0.0, radius * radius - ry * ry));
    // The small tolerance keeps a pixel whose edge falls exactly on an integer from being lost to
    // rounding in the square root.
    int x0 = static_cast<int>(std::ceil(centre - half - 1e-9));
    int x1 = static_cast<int>(std::floor(centre + half + 1e-9));
    // x1 is the last pixel painted, while fill_span takes an exclusive end, hence the + 1.
    fill_span(x + x0, x + x1 + 1, y + dy, pixel, clip);
  }
}

// Walks the line from first to last point and stamps the pen at each step. Without draw_last the
// end pixel is left out, so joined segments do not paint the joint twice, and a segment of zero
// length paints nothing.
void DrawingContext::stroke_segment(int x0, int y0, int x1, int y1, bool draw_last) {
  std::uint32_t pixel = pixel_of(pen_.color);
  // Only the part near the surface is walked, so a line with far-off ends costs no more than
  // one across the surface. The margin keeps a wide pen's dots at the edge.
  int margin = std::max(1, pen_.width) + 2;
  double ex0 = -margin, ey0 = -margin;
  double ex1 = surface_->width() + margin, ey1 = surface_->height() + margin;
  // Rejects only lines with both ends beyond the same side; a line that passes a corner diagonally
  // gets through.
  if ((x0 < ex0 && x1 < ex0) || (x0 > ex1 && x1 > ex1) || (y0 < ey0 && y1 < ey0) || (y0 > ey1 && y1 > ey1))
    return;
  long long span = std::max(std::llabs(static_cast<long long>(x1) - x0), std::llabs(static_cast<long long>(y1) - y0));
  // Rounding clipped ends can shift the line's pixels slightly, so only very long lines are
  // clipped. On a 640 x 480 surface with a one-pixel pen the margin is 3 and the limit 4 * 1126 =
  // 4504. Either way the differences below stay small enough for int.
  if (span > 4 * static_cast<long long>(surface_->width() + surface_->height() + 2 * margin)) {
    // Liang-Barsky clip to the widened surface; the clipped end is then part of the visible line.
    double t0 = 0, t1 = 1, dxf = static_cast<double>(x1) - x0, dyf = static_cast<double>(y1) - y0;
    // One entry each for the left, right, top and bottom edge. Negative p means the line enters
    // across that edge and raises t0, positive means it leaves and lowers t1. With a width of 640
    // and margin 3, a level line from x = -10000 to 10000 is cut to -3 and 643.
    double p[4] = {-dxf, dxf, -dyf, dyf};
    double q[4] = {x0 - ex0, ex1 - x0, y0 - ey0, ey1 - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      double t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
    if (t0 > t1) return;
    int cx0 = static_cast<int>(std::lround(x0 + t0 * dxf)), cy0 = static_cast<int>(std::lround(y0 + t0 * dyf));
    int cx1 = static_cast<int>(std::lround(x0 + t1 * dxf)), cy1 = static_cast<int>(std::lround(y0 + t1 * dyf));
    if (t1 < 1) draw_last = true;
    x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
  }
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // dy is held negative, so err combines both axes. From (0,0) to (4,2), err starts at 2 and the
  // walk stamps (0,0), (1,1), (2,1), (3,2), then stops at the end point.
  int err = dx + dy;
  int x = x0, y = y0;
  for (;;) {
    if (x == x1 && y == y1) {
      if (draw_last) stamp_pen(x, y, pixel);
      break;
    }
    stamp_pen(x, y, pixel);
    // Taken before either update, so both tests judge the same error and one step can move
    // diagonally.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void DrawingContext::move_to(int x, int y) {
  position_ = {x, y};
}

void DrawingContext::line_to(int x, int y) {
  stroke_segment(position_.x, position_.y, x, y, false);
  position_ = {x, y};
}

// right and bottom are exclusive: rectangle(0, 0, 4, 3) frames columns 0 to 3 and rows 0 to 2, and
// the brush gets columns 1 and 2 of row 1. The fill comes first so that a wide pen lies over it.
void DrawingContext::rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  long long w = static_cast<long long>(right) - left, h = static_cast<long long>(bottom) - top;
  if (w < 1 || h < 1) return;
  // Inside the outline the brush fills what the one-pixel frame leaves free.
  Vertex inner[4] = {{left + 1, top + 1}, {right - 1, top + 1}, {right - 1, bottom - 1}, {left + 1, bottom - 1}};
  if (w > 2 && h > 2) fill_polygon(inner, 4);
  Vertex frame[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
  for (int i = 0; i < 4; ++i) stroke_segment(frame[i].x, frame[i].y, frame[i + 1].x, frame[i + 1].y, false);
  // In a 1 x 1 rectangle all four frame edges have zero length and paint nothing; this stroke
  // supplies the dot.
  if (w == 1 || h == 1) stroke_segment(left, top, right - 1, bottom - 1, true);
}

// Even-odd fill of a closed polygon with the current brush: a pixel is inside when its centre is.
void DrawingContext::fill_polygon(const Vertex* points, int count) {
  if (brush_.style == BrushStyle::Hollow || count < 3) return;
  Rect clip = bounds();
  int ymin = points[0].y, ymax = points[0].y;
  for (int i = 1; i < count; ++i) {
    ymin = std::min(ymin, points[i].y);
    ymax = std::max(ymax, points[i].y);
  }
  ymin = std::max(ymin, clip.top);
  ymax = std::min(ymax, clip.bottom);
  std::uint32_t fore = pixel_of(brush_.color);
  std::uint32_t back = pixel_of(background_color_);
  bool opaque = background_mode_ == BackgroundMode::Opaque;
  std::vector<double> xs;
  for (int y = ymin; y < ymax; ++y) {
    double cy = y + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const Vertex& a = points[i];
      const Vertex& b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      // Vertices have whole y values and cy ends in .5, so a scanline never hits a vertex and a
      // closed outline is crossed an even number of times. The pairing below depends on that.
      if (cy < y0 || cy >= y1) continue;
      xs.push_back(a.x + (cy - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Crossings far off the surface are pulled to its edges before they become ints.
      double lo = clip.left - 1.0, hi = clip.right + 1.0;
      // Gives the first pixel whose centre is at or right of the crossing. Crossings at 1.0 and
      // 3.0 fill pixels 1 and 2; the same rule at both ends lets polygons with a common edge meet
      // without gap or overlap.
      int x0 = static_cast<int>(std::ceil(std::clamp(xs[k] - 0.5, lo, hi)));
      int x1 = static_cast<int>(std::ceil(std::clamp(xs[k + 1] - 0.5, lo, hi)));
      x0 = std::max(x0, clip.left);
      x1 = std::min(x1, clip.right);
      if (brush_.style == BrushStyle::Solid) {
        fill_span(x0, x1, y, fore, clip);
        continue;
      }
      for (int x = x0; x < x1; ++x) {
        if (hatch_bit(x, y)) plot(x, y, fore);
        else if (opaque) plot(x, y, back);
      }
    }
  }
}

void DrawingContext::polygon(const Vertex* points, int count) {
  if (!points || count < 2) return;
  fill_polygon(points, count);
  // The modulus closes the outline. With two points nothing is filled, and the strokes there and
  // back each supply the end the other leaves out.
  for (int i = 0; i < count; ++i) {
    const Vertex& a = points[i];
    const Vertex& b = points[(i + 1) % count];
    stroke_segment(a.x, a.y, b.x, b.y, false);
  }
}

void DrawingContext::bezier(const Vertex* points, int count) {
  if (!points || count < 4) return;
  // Each segment takes three new points and starts at the previous one's end: 4 points make one
  // segment, 7 make two, and leftover points are ignored.
  int segments = (count - 1) / 3;
  Vertex last = points[0];
  for (int s = 0; s < segments; ++s) {
    const Vertex* p = points + 3 * s;
    double length = 0;
    for (int k = 0; k < 3; ++k)
      length += std::hypot(static_cast<double>(p[k + 1].x) - p[k].x, static_cast<double>(p[k + 1].y) - p[k].y);
    // The control polygon is at least as long as the curve, so this aims at chords of about three
    // pixels: length 30 gives 10 steps.
    int steps = std::clamp(static_cast<int>(length / 3), 4, 256);
    for (int k = 1; k <= steps; ++k) {
      double t = static_cast<double>(k) / steps, u = 1 - t;
      double x = u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x;
      double y = u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y;
      // A curve point stays within int range; the line walk clips what lies off the surface.
      constexpr double kFar = 1 << 30;
      Vertex next{static_cast<int>(std::lround(std::clamp(x, -kFar, kFar))),
                  static_cast<int>(std::lround(std::clamp(y, -kFar, kFar)))};
      if (next.x == last.x && next.y == last.y) continue;
      stroke_segment(last.x, last.y, next.x, next.y, false);
      last = next;
    }
  }
  // The curve's own end point belongs to it.
  stamp_pen(last.x, last.y, pixel_of(pen_.color));
}

// Flips only the colour bits, leaving bits outside the masks as they are. Inverting the same
// rectangle again restores it.
void DrawingContext::invert_rect(const Rect& rect) {
  Rect r = intersect(rect, bounds());
  const PixelFormat& f = surface_->format();
  std::uint32_t mask = f.red_mask | f.green_mask | f.blue_mask;
  int bpp = f.bytes_per_pixel();
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* row = surface_->data() + static_cast<std::ptrdiff_t>(y) * surface_->pitch();
    for (int x = r.left; x < r.right; ++x) write_raw(row + x * bpp, bpp, read_raw(row + x * bpp, bpp) ^ mask);
  }
}

// The surface owns the context through its hook, and later opens find it there. Nested opens share
// one context and its state, and each needs its own close. The count rises even when out is null.
Result open_drawing_context(Surface& surface, DrawingContext** out) {
  if (out) *out = nullptr;
  if (surface.is_lost()) return kSurfaceLost;
  auto* dc = dynamic_cast<DrawingContext*>(surface.context_hook());
  if (!dc) {
    auto fresh = std::make_unique<DrawingContext>(surface);
    dc = fresh.get();
    surface.set_context_hook(std::move(fresh));
  }
  if (dc->open_count_++ == 0) dc->reset_state();
  if (out) *out = dc;
  return kOk;
}

// Does not ask whether the surface is lost, so opens made before a loss can still be balanced. The
// last close drops the selected font but leaves the context on the surface for the next open.
Result close_drawing_context(Surface& surface) {
  auto* dc = dynamic_cast<DrawingContext*>(surface.context_hook());
  if (!dc || dc->open_count_ == 0) return kNotLocked;
  if (--dc->open_count_ == 0) dc->select_font(nullptr);
  return kOk;
}

}  // namespace platform

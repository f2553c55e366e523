// RotateFloor: a rotating tiled floor whose scale changes from row to row (a floor in perspective),
// each pixel's colour weighted per channel.
#include "graphics/display.h"
#include "graphics/effects/rotation.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace transform;

namespace {

// The row scales grow by their steps after every destination row, from row 0 of the rectangle.
struct FloorRule {
  static constexpr bool kPerRow = true;
  ZoomTiled map_x, map_y;
  float scale_x, step_x, scale_y, step_y;
  Wide next_row = 0;  // the row scale_x and scale_y belong to

  void row(Wide j) {
    // Rows above the visible part still add their steps, one float addition per row as the walk
    // over the whole rectangle would; a rectangle reaching millions of rows above the screen
    // takes the product instead.
    if (j - next_row > (Wide{1} << 20)) {
      const double rows = static_cast<double>(j - next_row);
      scale_x = static_cast<float>(scale_x + rows * step_x);
      scale_y = static_cast<float>(scale_y + rows * step_y);
      next_row = j;
    }
    for (; next_row < j; ++next_row) {
      scale_x += step_x;
      scale_y += step_y;
    }
    map_x.zoom.scale = scale_x;
    map_y.zoom.scale = scale_y;
  }
};

// One channel's value times its weight, truncated and held inside the channel.
inline std::uint32_t Weigh(std::uint32_t value, double weight, std::uint32_t max) {
  const double w = value * weight;
  if (!(w > 0)) return 0;
  return w >= max ? max : static_cast<std::uint32_t>(w);
}

// 16-bit pixels: the 5-bit components weighted and put back at their placement shifts.
struct Shade16 {
  const PixelInfo* px;
  double wr, wg, wb;
  std::uint16_t operator()(std::uint16_t p) const {
    const std::uint32_t r = (p >> px->shift_r) & px->max_r, g = (p >> px->shift_g) & px->max_g,
                        b = (p >> px->shift_b) & px->max_b;
    const std::uint32_t r5 = px->max_r == 63 ? r >> 1 : r, g5 = px->max_g == 63 ? g >> 1 : g,
                        b5 = px->max_b == 63 ? b >> 1 : b;
    return static_cast<std::uint16_t>((Weigh(r5, wr, 31) << px->place_r) |
                                      (Weigh(g5, wg, 31) << px->place_g) |
                                      (Weigh(b5, wb, 31) << px->place_b));
  }
};

// 32-bit pixels: the same weights on the full 8-bit channels (the same picture, finer steps).
struct Shade32 {
  const PixelInfo* px;
  double wr, wg, wb;
  std::uint32_t operator()(std::uint32_t p) const {
    return (Weigh((p >> px->shift_r) & px->max_r, wr, px->max_r) << px->shift_r) |
           (Weigh((p >> px->shift_g) & px->max_g, wg, px->max_g) << px->shift_g) |
           (Weigh((p >> px->shift_b) & px->max_b, wb, px->max_b) << px->shift_b);
  }
};

}  // namespace

int RotateFloor(int x1, int y1, int x2, int y2, int angle, float scale_x, float scale_x_step,
                float scale_y, float scale_y_step, float weight_r, float weight_g, float weight_b,
                int object, int sx1, int sy1, int sx2, int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  if (f.sw <= 0 || f.sh <= 0) return 1;
  FloorRule rule{{{scale_x}, f.sw}, {{scale_y}, f.sh}, scale_x, scale_x_step, scale_y,
                 scale_y_step};
  LockPair lock(object);
  if (!lock.ok()) return 0;
  if (!lock.same_format()) return 1;
  const PixelInfo* px = &display.pixel;
  if (lock.bytes_per_pixel() == 2) {
    WalkRotation(f, lock.source<std::uint16_t>(), lock.dest<std::uint16_t>(), rule,
                 Shade16{px, weight_r, weight_g, weight_b});
  } else {
    WalkRotation(f, lock.source<std::uint32_t>(), lock.dest<std::uint32_t>(), rule,
                 Shade32{px, weight_r, weight_g, weight_b});
  }
  return 1;
}

}  // namespace kuDraw

// Ripple: a sprite plotted point by point as a rippling height field seen obliquely.
#include <cmath>

#include "graphics/effects/transform_frame.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace transform;

namespace {

template <class P>
void Plot(const Region& r, int x, int y, int c, int d, int e, double f, double g, int sx2,
          int sy2, const View<P>& src, const View<P>& dst, const Bounds& bounds) {
  // u and v run from -1 towards 1 over the source rectangle as the clipping left it.
  const double across = 2.0 / static_cast<double>(Wide{sx2} - r.sx1);
  const double down = 2.0 / static_cast<double>(Wide{sy2} - r.sy1);
  for (Wide j = 0; j < r.h; j += e) {
    const double v = down * static_cast<double>(j) - 1;
    const Wide sy = r.sy1 + j;
    for (Wide i = 0; i < r.w; i += e) {
      const double u = across * static_cast<double>(i) - 1;
      const double E = std::exp(v * v - u * u);
      const double R = std::cos(d * std::sqrt(u * u + v * v));
      const double height = (R * E + 1) * c / 2 + static_cast<double>(j);
      Wide dx, dy;
      if (!TruncWide((static_cast<double>(i) + static_cast<double>(j) * g) * f, &dx) ||
          !TruncWide(height * f, &dy)) {
        continue;
      }
      const Wide X = x + dx, Y = y + dy;
      if (X < bounds.left || X >= bounds.right || Y < bounds.top || Y >= bounds.bottom) continue;
      const Wide sx = r.sx1 + i;
      if (!src.inside(sx, sy)) continue;
      dst.row(Y)[X] = src.row(sy)[sx];
    }
  }
}

}  // namespace

int Ripple(int x, int y, int amplitude, int frequency, int step, float scale, float slant,
           int object, int sx1, int sy1, int sx2, int sy2) {
  const Bounds bounds = EffectiveClip();
  Region r{x, y, Wide{sx2} - sx1, Wide{sy2} - sy1, sx1, sy1};
  if (!ClipRegion(r, bounds)) return 1;
  // A step below 1 would never move on to the next sample.
  if (step < 1) return 1;
  LockPair lock(object);
  if (!lock.ok()) return 0;
  if (!lock.same_format()) return 1;
  // The plotted points land anywhere around the region: x and y are its clipped corner.
  const int px = static_cast<int>(r.x), py = static_cast<int>(r.y);
  if (lock.bytes_per_pixel() == 2) {
    Plot(r, px, py, amplitude, frequency, step, scale, slant, sx2, sy2,
         lock.source<std::uint16_t>(), lock.dest<std::uint16_t>(), bounds);
  } else {
    Plot(r, px, py, amplitude, frequency, step, scale, slant, sx2, sy2,
         lock.source<std::uint32_t>(), lock.dest<std::uint32_t>(), bounds);
  }
  return 1;
}

}  // namespace kuDraw

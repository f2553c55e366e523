// Rotated sprites: Rotate and RotateZoom draw the picture turned (and scaled) about the centre of
// the destination rectangle; RotateTile and RotateZoomTile repeat it over the whole rectangle.
#include "graphics/effects/rotation.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace transform;

namespace {

// Each member's rule per axis: from the rotated point u (or v) to the source offset.
struct Offset {
  bool operator()(Wide u, Wide* p) const {
    *p = u;
    return true;
  }
};
struct Tiled {
  Wide size;
  bool operator()(Wide u, Wide* p) const {
    *p = Wrap(u, size);
    return true;
  }
};
template <class Map>
struct Rule {
  static constexpr bool kPerRow = false;
  Map map_x, map_y;
  void row(Wide) {}
};

template <class P>
struct Same {
  P operator()(P p) const { return p; }
};

// Locks, picks the loop for the pixel size and walks; 0 when a lock is refused.
template <class R>
int Draw(const RotationFrame& f, int object, R& rule) {
  LockPair lock(object);
  if (!lock.ok()) return 0;
  if (!lock.same_format()) return 1;
  if (lock.bytes_per_pixel() == 2) {
    WalkRotation(f, lock.source<std::uint16_t>(), lock.dest<std::uint16_t>(), rule,
                 Same<std::uint16_t>{});
  } else {
    WalkRotation(f, lock.source<std::uint32_t>(), lock.dest<std::uint32_t>(), rule,
                 Same<std::uint32_t>{});
  }
  return 1;
}

// The zoom members centre a picture of the scaled size; false for a scale that maps no pixel
// (zero or not a number) or a scaled size beyond the 64-bit range.
bool SetUpZoom(RotationFrame* f, int x1, int y1, int x2, int y2, float scale) {
  if (!(scale != 0.0f) || std::isnan(scale)) return false;
  Wide zw, zh;
  if (!TruncWide(static_cast<double>(f->sw) * scale, &zw) ||
      !TruncWide(static_cast<double>(f->sh) * scale, &zh)) {
    return false;
  }
  if (zw < -(Wide{1} << 40) || zw > (Wide{1} << 40) || zh < -(Wide{1} << 40) ||
      zh > (Wide{1} << 40)) {
    return false;
  }
  f->ox = ((Wide{x2} - x1) - zw) >> 1;
  f->oy = ((Wide{y2} - y1) - zh) >> 1;
  return true;
}

}  // namespace

int Rotate(int x1, int y1, int x2, int y2, int angle, int object, int sx1, int sy1, int sx2,
           int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  Rule<Offset> rule{{}, {}};
  return Draw(f, object, rule);
}

int RotateTile(int x1, int y1, int x2, int y2, int angle, int object, int sx1, int sy1, int sx2,
               int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  // An empty source has nothing to repeat.
  if (f.sw <= 0 || f.sh <= 0) return 1;
  Rule<Tiled> rule{{f.sw}, {f.sh}};
  return Draw(f, object, rule);
}

int RotateZoom(int x1, int y1, int x2, int y2, int angle, float scale, int object, int sx1,
               int sy1, int sx2, int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  if (!SetUpZoom(&f, x1, y1, x2, y2, scale)) return 1;
  Rule<ScaledAxis> rule{{scale}, {scale}};
  return Draw(f, object, rule);
}

int RotateZoomTile(int x1, int y1, int x2, int y2, int angle, float scale, int object, int sx1,
                   int sy1, int sx2, int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  if (f.sw <= 0 || f.sh <= 0) return 1;
  if (!SetUpZoom(&f, x1, y1, x2, y2, scale)) return 1;
  Rule<ZoomTiled> rule{{{scale}, f.sw}, {{scale}, f.sh}};
  return Draw(f, object, rule);
}

}  // namespace kuDraw

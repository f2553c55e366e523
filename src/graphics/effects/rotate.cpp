// Rotated sprites: Rotate and RotateZoom draw the picture turned (and scaled) about the centre of
// the destination rectangle; RotateTile and RotateZoomTile repeat it over the whole rectangle.
#include "graphics/effects/rotation.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace transform;

namespace {

struct PlainRule {
  Wide sw, sh;
  void row(Wide) {}
  bool operator()(Wide u, Wide v, Wide* p, Wide* q) const {
    *p = u;
    *q = v;
    return u >= 0 && u < sw && v >= 0 && v < sh;
  }
};

struct TileRule {
  Wide sw, sh;
  void row(Wide) {}
  bool operator()(Wide u, Wide v, Wide* p, Wide* q) const {
    *p = Wrap(u, sw);
    *q = Wrap(v, sh);
    return true;
  }
};

struct ZoomRule {
  Wide sw, sh;
  ScaledAxis x, y;
  void row(Wide) {}
  bool operator()(Wide u, Wide v, Wide* p, Wide* q) {
    return x.map(u, p) && y.map(v, q) && *p >= 0 && *p < sw && *q >= 0 && *q < sh;
  }
};

struct ZoomTileRule {
  Wide sw, sh;
  ScaledAxis x, y;
  void row(Wide) {}
  bool operator()(Wide u, Wide v, Wide* p, Wide* q) {
    if (!x.map(u, p) || !y.map(v, q)) return false;
    *p = Wrap(*p, sw);
    *q = Wrap(*q, sh);
    return true;
  }
};

template <class P>
struct Same {
  P operator()(P p) const { return p; }
};

// Locks, picks the loop for the pixel size and walks; 0 when a lock is refused.
template <class Rule>
int Draw(const RotationFrame& f, int object, Rule& rule) {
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
  PlainRule rule{f.sw, f.sh};
  return Draw(f, object, rule);
}

int RotateTile(int x1, int y1, int x2, int y2, int angle, int object, int sx1, int sy1, int sx2,
               int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  // An empty source has nothing to repeat.
  if (f.sw <= 0 || f.sh <= 0) return 1;
  TileRule rule{f.sw, f.sh};
  return Draw(f, object, rule);
}

int RotateZoom(int x1, int y1, int x2, int y2, int angle, float scale, int object, int sx1,
               int sy1, int sx2, int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  if (!SetUpZoom(&f, x1, y1, x2, y2, scale)) return 1;
  ZoomRule rule{f.sw, f.sh, {}, {}};
  rule.x.set_scale(scale);
  rule.y.set_scale(scale);
  return Draw(f, object, rule);
}

int RotateZoomTile(int x1, int y1, int x2, int y2, int angle, float scale, int object, int sx1,
                   int sy1, int sx2, int sy2) {
  RotationFrame f;
  if (!SetUpRotation(x1, y1, x2, y2, angle, sx1, sy1, sx2, sy2, &f)) return 1;
  if (f.sw <= 0 || f.sh <= 0) return 1;
  if (!SetUpZoom(&f, x1, y1, x2, y2, scale)) return 1;
  ZoomTileRule rule{f.sw, f.sh, {}, {}};
  rule.x.set_scale(scale);
  rule.y.set_scale(scale);
  return Draw(f, object, rule);
}

}  // namespace kuDraw

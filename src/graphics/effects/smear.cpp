// Smear: one column or row of a sprite stretched out to a screen edge (type 0 right, 1 left,
// 2 down, 3 up).
#include "graphics/effects/transform_frame.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace transform;

namespace {

// Source pixels of the clipped region; a position outside the object's surface is absent and is
// drawn nowhere.
template <class P>
struct Source {
  const View<P>& view;
  Wide sx1, sy1;
  bool get(Wide i, Wide j, P* out) const {
    if (!view.inside(sx1 + i, sy1 + j)) return false;
    *out = view.row(sy1 + j)[sx1 + i];
    return true;
  }
};

template <class P>
void SmearPixels(int type, Wide n, const Region& r, const View<P>& sv, const View<P>& dst) {
  const Source<P> src{sv, r.sx1, r.sy1};
  P p = 0;
  switch (type) {
    case 0:  // to the right: columns after n repeat column n
      for (Wide j = 0; j < r.h; ++j) {
        P* out = dst.row(r.y + j) + r.x;
        bool have = false;
        for (Wide i = 0; i < r.w; ++i) {
          if (i <= n) have = src.get(i, j, &p);
          if (have && p != 0) out[i] = p;
        }
      }
      break;
    case 1:  // to the left: columns up to n show column n, and it fills the row to the left edge
      for (Wide j = 0; j < r.h; ++j) {
        P* out = dst.row(r.y + j) + r.x;
        for (Wide i = 0; i < r.w; ++i) {
          if (src.get(i > n ? i : n, j, &p) && p != 0) out[i] = p;
        }
        if (src.get(n, j, &p)) {
          P* row = dst.row(r.y + j);
          const Wide end = std::min<Wide>(r.x, dst.width);
          for (Wide c = 0; c < end; ++c) row[c] = p;
        }
      }
      break;
    case 2:  // downward: rows after n repeat row n
      for (Wide j = 0; j < r.h; ++j) {
        P* out = dst.row(r.y + j) + r.x;
        const Wide row = j <= n ? j : n;
        for (Wide i = 0; i < r.w; ++i) {
          if (src.get(i, row, &p) && p != 0) out[i] = p;
        }
      }
      break;
    case 3: {  // upward: row n fills the columns up to the top edge, then rows up to n show it
      const Wide top = std::min<Wide>(r.y, dst.height);
      for (Wide i = 0; i < r.w; ++i) {
        if (!src.get(i, n, &p)) continue;
        for (Wide row = 0; row < top; ++row) dst.row(row)[r.x + i] = p;
      }
      for (Wide j = 0; j < r.h; ++j) {
        P* out = dst.row(r.y + j) + r.x;
        const Wide row = j > n ? j : n;
        for (Wide i = 0; i < r.w; ++i) {
          if (src.get(i, row, &p) && p != 0) out[i] = p;
        }
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

int Smear(int x, int y, int type, std::uint16_t n, int object, int sx1, int sy1, int sx2,
          int sy2) {
  Wide right = sx2, bottom = sy2;
  if (type == 0) right = Wide{display.screen_width} - sx1;
  if (type == 2) bottom = Wide{display.screen_height} - sy1;
  Region r{x, y, right - sx1, bottom - sy1, sx1, sy1};
  if (!ClipRegion(r, EffectiveClip())) return 1;
  LockPair lock(object);
  if (!lock.ok()) return 0;
  if (!lock.same_format()) return 1;
  if (lock.bytes_per_pixel() == 2) {
    SmearPixels(type, n, r, lock.source<std::uint16_t>(), lock.dest<std::uint16_t>());
  } else {
    SmearPixels(type, n, r, lock.source<std::uint32_t>(), lock.dest<std::uint32_t>());
  }
  return 1;
}

}  // namespace kuDraw

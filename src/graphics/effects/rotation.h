// The walk shared by the rotation effects: every visible destination pixel of a rectangle looks up
// the source point rotated about the rectangle's centre, in fixed point scaled by 360.
#pragma once

#include <cstring>
#include <vector>

#include "graphics/effects/tables.h"
#include "graphics/effects/transform_frame.h"

namespace kuDraw::transform {

struct RotationFrame {
  Wide x1, y1;          // destination rectangle's top-left corner
  Wide i0, i1, j0, j1;  // visible columns and rows, counted from that corner
  Wide hw, hh;          // half the rectangle's width and height
  Wide ox, oy;          // the picture's offset inside the rectangle
  Wide sx1, sy1, sw, sh;
  Wide S, C;            // sine and cosine of the angle, scaled by 360
};

// Steps 1, 3 and 4 of the walk; false when no column or row is visible. The offsets are those of a
// picture of the source's size; the zoom effects replace them.
inline bool SetUpRotation(int x1, int y1, int x2, int y2, int angle, int sx1, int sy1, int sx2,
                          int sy2, RotationFrame* f) {
  const Bounds c = EffectiveClip();
  const Wide W = Wide{x2} - x1, H = Wide{y2} - y1;
  f->x1 = x1;
  f->y1 = y1;
  f->i1 = c.right < x2 ? c.right - x1 : W;
  f->i0 = x1 < c.left ? c.left - x1 : 0;
  f->j1 = c.bottom < y2 ? c.bottom - y1 : H;
  f->j0 = y1 < c.top ? c.top - y1 : 0;
  if (f->i1 < f->i0 || f->j1 < f->j0) return false;
  f->sx1 = sx1;
  f->sy1 = sy1;
  f->sw = Wide{sx2} - sx1;
  f->sh = Wide{sy2} - sy1;
  f->hw = W >> 1;
  f->hh = H >> 1;
  const int a = NormalizeAngle(angle);
  f->S = tables.sine[a];
  f->C = tables.sine[a + 90];
  f->ox = (W - f->sw) >> 1;
  f->oy = (H - f->sh) >> 1;
  return true;
}

// Where each rotated point n = U / 360 (or V / 360) of one axis fetches from: the byte offset of
// the source column (or row) in the locked object, or -1 when that point draws nothing (outside
// the source rectangle, the object's surface, or the member's bounds). A table per axis replaces
// the member's rule (divisions, wrapping, bounds) by one look-up per pixel.
struct AxisTable {
  Wide first = 0;
  std::vector<Wide> offset;

  // Entries for n = first .. last: u = n - o goes through map(u, &p); a p in [lo, hi) fetches
  // from (origin + p) x unit bytes.
  template <class Map>
  void fill(Wide from, Wide last, Wide o, Map& map, Wide lo, Wide hi, Wide origin, Wide unit) {
    first = from;
    offset.resize(static_cast<std::size_t>(last - from + 1));
    for (Wide n = from; n <= last; ++n) {
      Wide p;
      const bool drawn = map(n - o, &p) && p >= lo && p < hi;
      offset[static_cast<std::size_t>(n - from)] = drawn ? (origin + p) * unit : -1;
    }
  }
};

// floor(a / b) and ceil(a / b) for b > 0.
inline Wide FloorDiv(Wide a, Wide b) { return a / b - (a % b != 0 && a < 0); }
inline Wide CeilDiv(Wide a, Wide b) { return a / b + (a % b != 0 && a > 0); }

// The drawn points of an axis, first .. last (first > last when none): only between them can a
// pixel fetch anything.
struct DrawnPoints {
  Wide first, last;
};
inline DrawnPoints Drawn(const AxisTable& t) {
  Wide a = 0, b = static_cast<Wide>(t.offset.size()) - 1;
  while (a <= b && t.offset[static_cast<std::size_t>(a)] < 0) ++a;
  while (b >= a && t.offset[static_cast<std::size_t>(b)] < 0) --b;
  return {t.first + a, t.first + b};
}

// Columns i of a row, starting at U = start and stepping by step, whose point U / 360 lies in
// the drawn points; widened by one each side (the walk checks every pixel anyway) and cut to
// 0 .. n - 1.
inline void DrawnColumns(Wide start, Wide step, const DrawnPoints& d, Wide n, Wide* lo, Wide* hi) {
  if (d.first > d.last) {
    *lo = 0;
    *hi = -1;
    return;
  }
  // The values whose division by 360 (toward zero) gives first .. last.
  const Wide u_lo = d.first > 0 ? 360 * d.first : 360 * d.first - 359;
  const Wide u_hi = d.last < 0 ? 360 * d.last : 360 * d.last + 359;
  Wide a = 0, b = n - 1;
  if (step > 0) {
    a = CeilDiv(u_lo - start, step);
    b = FloorDiv(u_hi - start, step);
  } else if (step < 0) {
    a = CeilDiv(start - u_hi, -step);
    b = FloorDiv(start - u_lo, -step);
  } else if (start < u_lo || start > u_hi) {
    a = 0;
    b = -1;
  }
  *lo = std::max<Wide>(*lo, a - 1);
  *hi = std::min<Wide>(*hi, b + 1);
}

// The rotated points of the visible rows [j_lo, j_hi) and columns i0 .. i1 - 1 lie between those
// of the corners, since U and V are linear in i and j and the division by 360 keeps order.
inline void PointRange(Wide base, Wide step_i, Wide step_j, const RotationFrame& f, Wide j_lo,
                       Wide j_hi, Wide* lo, Wide* hi) {
  *lo = std::numeric_limits<Wide>::max();
  *hi = std::numeric_limits<Wide>::min();
  for (Wide i : {f.i0, f.i1 - 1}) {
    for (Wide j : {j_lo, j_hi - 1}) {
      const Wide n = (base + i * step_i + j * step_j) / 360;
      *lo = std::min(*lo, n);
      *hi = std::max(*hi, n);
    }
  }
}

// One row of pixels: columns i = 0 .. n - 1 from (U, V), each column one table look-up per axis.
template <class P, class I, class Shade>
inline void WalkRow(I U, I V, I C, I S, Wide n, const AxisTable& ax, const AxisTable& ay,
                    const std::uint8_t* src, P* out, Shade& shade) {
  const Wide* tx = ax.offset.data();
  const Wide* ty = ay.offset.data();
  const I fx = static_cast<I>(ax.first), fy = static_cast<I>(ay.first);
  for (Wide i = 0; i < n; ++i, U += C, V += S) {
    const Wide x = tx[U / 360 - fx], y = ty[V / 360 - fy];
    if ((x | y) < 0) continue;
    P p;
    std::memcpy(&p, src + y + x, sizeof p);
    if (p != 0) out[i] = shade(p);
  }
}

// Walks the visible pixels. map_x(u, &P) and map_y(v, &Q) map the rotated point (U / 360 - ox,
// V / 360 - oy) to a source offset and say whether it is drawn; a rule that changes from row to
// row (per_row) gets row(j) before each row and its tables are built again. shade(p) gives the
// pixel written for a fetched non-zero pixel p. Offsets outside the source rectangle or the
// object's surface are never fetched.
template <class P, class Rule, class Shade>
void WalkRotation(const RotationFrame& f, const View<P>& src, const View<P>& dst, Rule& rule,
                  Shade shade) {
  if (f.i1 <= f.i0 || f.j1 <= f.j0) return;
  const Wide p_lo = std::max<Wide>(0, -f.sx1), p_hi = std::min<Wide>(f.sw, src.width - f.sx1);
  const Wide q_lo = std::max<Wide>(0, -f.sy1), q_hi = std::min<Wide>(f.sh, src.height - f.sy1);
  if (p_hi <= p_lo || q_hi <= q_lo) return;
  const Wide U0 = 360 * f.hw + f.hh * f.S - f.hw * f.C;
  const Wide V0 = 360 * f.hh - f.hw * f.S - f.hh * f.C;
  // 32-bit arithmetic when every U and V of the visible part fits (always on a real screen).
  Wide lo_u, hi_u, lo_v, hi_v;
  PointRange(U0, f.C, -f.S, f, f.j0, f.j1, &lo_u, &hi_u);
  PointRange(V0, f.S, f.C, f, f.j0, f.j1, &lo_v, &hi_v);
  const Wide limit = (Wide{1} << 31) / 360 - 4;
  const bool narrow = lo_u > -limit && hi_u < limit && lo_v > -limit && hi_v < limit;
  AxisTable ax, ay;
  auto build = [&](Wide j_lo, Wide j_hi) {
    PointRange(U0, f.C, -f.S, f, j_lo, j_hi, &lo_u, &hi_u);
    PointRange(V0, f.S, f.C, f, j_lo, j_hi, &lo_v, &hi_v);
    ax.fill(lo_u, hi_u, f.ox, rule.map_x, p_lo, p_hi, f.sx1, Wide{sizeof(P)});
    ay.fill(lo_v, hi_v, f.oy, rule.map_y, q_lo, q_hi, f.sy1, src.pitch);
  };
  DrawnPoints dx{0, -1}, dy{0, -1};
  auto build_all = [&](Wide j_lo, Wide j_hi) {
    build(j_lo, j_hi);
    dx = Drawn(ax);
    dy = Drawn(ay);
  };
  if (!Rule::kPerRow) build_all(f.j0, f.j1);
  const Wide width = f.i1 - f.i0;
  for (Wide j = f.j0; j < f.j1; ++j) {
    if (Rule::kPerRow) {
      rule.row(j);
      build_all(j, j + 1);
    }
    const Wide U_row = U0 + f.i0 * f.C - j * f.S, V_row = V0 + f.i0 * f.S + j * f.C;
    // Only the columns where both axes can fetch: the rest of the row shows no picture.
    Wide lo = 0, hi = width - 1;
    DrawnColumns(U_row, f.C, dx, width, &lo, &hi);
    DrawnColumns(V_row, f.S, dy, width, &lo, &hi);
    if (hi < lo) continue;
    const Wide n = hi - lo + 1;
    const Wide U = U_row + lo * f.C, V = V_row + lo * f.S;
    P* out = dst.row(f.y1 + j) + (f.x1 + f.i0 + lo);
    if (narrow) {
      WalkRow<P, std::int32_t>(static_cast<std::int32_t>(U), static_cast<std::int32_t>(V),
                               static_cast<std::int32_t>(f.C), static_cast<std::int32_t>(f.S), n,
                               ax, ay, src.base, out, shade);
    } else {
      WalkRow<P, Wide>(U, V, f.C, f.S, n, ax, ay, src.base, out, shade);
    }
  }
}

// |value| mod size for a size of at least 1.
inline Wide Wrap(Wide value, Wide size) { return (value < 0 ? -value : value) % size; }

// trunc(value / scale) for the zoom rules; false where it lies beyond the 64-bit range (a scale
// of 0 or not a number maps nothing).
struct ScaledAxis {
  double scale = 1;
  bool operator()(Wide value, Wide* out) const {
    return TruncWide(static_cast<double>(value) / scale, out);
  }
};

// The zoom, then the repetition: |trunc(value / scale)| mod size.
struct ZoomTiled {
  ScaledAxis zoom;
  Wide size;
  bool operator()(Wide u, Wide* p) const {
    if (!zoom(u, p)) return false;
    *p = Wrap(*p, size);
    return true;
  }
};

}  // namespace kuDraw::transform

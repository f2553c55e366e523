// The walk shared by the rotation effects: every visible destination pixel of a rectangle looks up
// the source point rotated about the rectangle's centre, in fixed point scaled by 360.
#pragma once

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

// Walks the visible pixels. rule.row(j) is told each row; rule(u, v, &P, &Q) maps the rotated point
// (U / 360 - ox, V / 360 - oy) to a source offset and says whether it is drawn; shade(p) gives the
// pixel written for a fetched non-zero pixel p. Offsets outside the source rectangle or the
// object's surface are never fetched.
template <class P, class Rule, class Shade>
void WalkRotation(const RotationFrame& f, const View<P>& src, const View<P>& dst, Rule& rule,
                  Shade shade) {
  const Wide p_lo = std::max<Wide>(0, -f.sx1), p_hi = std::min<Wide>(f.sw, src.width - f.sx1);
  const Wide q_lo = std::max<Wide>(0, -f.sy1), q_hi = std::min<Wide>(f.sh, src.height - f.sy1);
  if (p_hi <= p_lo || q_hi <= q_lo) return;
  const Wide U0 = 360 * f.hw + f.hh * f.S - f.hw * f.C;
  const Wide V0 = 360 * f.hh - f.hw * f.S - f.hh * f.C;
  for (Wide j = f.j0; j < f.j1; ++j) {
    rule.row(j);
    Wide U = U0 + f.i0 * f.C - j * f.S;
    Wide V = V0 + f.i0 * f.S + j * f.C;
    P* out = dst.row(f.y1 + j) + (f.x1 + f.i0);
    const Wide n = f.i1 - f.i0;
    for (Wide i = 0; i < n; ++i, U += f.C, V += f.S) {
      Wide sp, sq;
      if (!rule(U / 360 - f.ox, V / 360 - f.oy, &sp, &sq)) continue;
      if (sp < p_lo || sp >= p_hi || sq < q_lo || sq >= q_hi) continue;
      const P p = src.row(f.sy1 + sq)[f.sx1 + sp];
      if (p != 0) out[i] = shade(p);
    }
  }
}

// |value| mod size for a size of at least 1.
inline Wide Wrap(Wide value, Wide size) { return (value < 0 ? -value : value) % size; }

// trunc(value / scale) for the zoom rules, remembered for the last value: neighbouring pixels
// mostly share the same rotated point, and the division is the costly part of the walk.
struct ScaledAxis {
  double scale = 1;
  Wide last = std::numeric_limits<Wide>::min();
  Wide result = 0;
  bool ok = false;

  bool map(Wide value, Wide* out) {
    if (value != last) {
      last = value;
      ok = TruncWide(static_cast<double>(value) / scale, &result);
    }
    *out = result;
    return ok;
  }
  void set_scale(double s) {
    scale = s;
    last = std::numeric_limits<Wide>::min();
  }
};

}  // namespace kuDraw::transform

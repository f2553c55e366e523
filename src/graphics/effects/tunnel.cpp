// The tunnel: MakeTunnel maps every pixel of a screen area to a texture column (the angle about a
// centre) and row (the inverse distance); Tunnel draws a texture through that table.
#include <cmath>
#include <numbers>

#include "graphics/effects/transform_frame.h"
#include "graphics/effects/transform_state.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace transform;

namespace {

constexpr double kPi = std::numbers::pi;

// Distance of (dx, dy) from the centre by the cross-section kind (round, square, diamond, cross,
// slots); kind 6 takes the centre's own column.
double Distance(int kind, double dx, double dy, double cx) {
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  switch (kind) {
    case 0: return std::sqrt(dx * dx + dy * dy);
    case 1: return std::max(ax, ay);
    case 2: return (ax + ay) / 2;
    case 3: return std::min(ax, ay);
    case 4: return ax;
    case 5: return ay;
    default: return cx;
  }
}

// Depth factor by the depth kind, always positive (infinite where its divisor is 0).
double Depth(int kind, double base, double dx, double dy) {
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  double k;
  switch (kind) {
    case 0: k = base / 32; break;
    case 1: k = base / ((ay + 1) / 10); break;
    case 2: k = base / ((ax + 1) / 10); break;
    case 3: k = base / std::max(ax, ay); break;
    case 4: k = base / ((ax + ay) / 2); break;
    default: k = base / std::min(ax, ay); break;
  }
  return std::fabs(k);
}

// trunc(value) brought into 0 .. size - 1 the way adding size while negative and taking the
// remainder when too large would; a value that is not finite (the centre, a divisor of 0) gives 0.
std::int16_t WrapIndex(double value, int size) {
  if (!std::isfinite(value)) return 0;
  double m = std::fmod(std::trunc(value), static_cast<double>(size));
  if (m < 0) m += size;
  return static_cast<std::int16_t>(m);
}

template <class P>
void DrawTunnel(const TunnelTable& t, Wide x, Wide y, Wide uo, Wide vo, const View<P>& tex,
                const View<P>& dst) {
  // Offsets brought into the texture once, so every entry needs at most one subtraction.
  const int tw = t.texture_w, th = t.texture_h;
  const int u0 = static_cast<int>(((uo % tw) + tw) % tw), v0 = static_cast<int>(((vo % th) + th) % th);
  // Only the part of the table area that lies on the back buffer is drawn.
  const Wide j_lo = std::max<Wide>(0, -x), j_hi = std::min<Wide>(t.width, dst.width - x);
  const Wide i_lo = std::max<Wide>(0, -y), i_hi = std::min<Wide>(t.height, dst.height - y);
  if (j_hi <= j_lo || i_hi <= i_lo) return;
  // A texture smaller than the table's texture size has places that must not be read.
  const bool whole = tw <= tex.width && th <= tex.height;
  for (Wide i = i_lo; i < i_hi; ++i) {
    const TunnelEntry* e = t.entries + i * t.width;
    P* out = dst.row(y + i) + x;
    for (Wide j = j_lo; j < j_hi; ++j) {
      int u = e[j].u + u0, v = e[j].v + v0;
      if (u >= tw) u -= tw;
      if (v >= th) v -= th;
      if (whole || (u < tex.width && v < tex.height)) out[j] = tex.row(v)[u];
    }
  }
}

}  // namespace

int MakeTunnel(int tw, int th, int width, int height, int cx, int cy, int lens, int motion,
               int distance_kind, int depth_kind) {
  // Refused, leaving the last table as it was: an area beyond the table's room, texture sizes
  // the entries cannot index (none, or beyond their 16 bits), kinds that do not exist.
  if (width < 0 || height < 0 || Wide{width} * height > kTunnelEntries) return 0;
  if (tw < 1 || th < 1 || tw > 32767 || th > 32767) return 0;
  if (distance_kind < 0 || distance_kind > 6 || depth_kind < 0 || depth_kind > 5) return 0;

  TunnelTable& t = transform_state.tunnel;
  t.texture_w = tw;
  t.texture_h = th;
  t.width = width;
  t.height = height;

  // The centre in 64 bits: the motions move it one pixel per row or per pixel from any start.
  Wide ccx = cx == -1 ? width / 2 : cx;
  Wide ccy = cy == -1 ? height / 2 : cy;
  if (lens == -1) lens = 8;
  if (lens < 2) lens = 2;
  if (motion == 1) ccy = height;
  if (motion == 3) ccx = width;
  if (motion == 4) ccx = 0;

  const double base = th / (2 * std::tan(kPi / lens / 2));
  for (int i = 0; i < height; ++i) {
    switch (motion) {
      case 1: ccy -= 1; break;
      case 2: ccx = width; break;
      case 3: ccx = std::max<Wide>(ccx - 1, 0); break;
      case 4: ccx = std::min<Wide>(ccx + 1, width); break;
      default: break;
    }
    for (int j = 0; j < width; ++j) {
      if (motion == 2) ccx -= 1;
      const double dx = static_cast<double>(j - ccx), dy = static_cast<double>(i - ccy);
      const double fx = static_cast<double>(ccx), fy = static_cast<double>(ccy);
      const double distance = Distance(distance_kind, dx, dy, fx);
      const double k = Depth(depth_kind, base, dx, dy);
      const double u = std::atan2(dy, dx) * tw / (2 * kPi);
      const double v = k * (std::sqrt(fx * fx + fy * fy) - distance) / distance;
      t.entries[static_cast<std::size_t>(i) * width + j] = {WrapIndex(u, tw), WrapIndex(v, th)};
    }
  }
  return 1;
}

int Tunnel(int x, int y, int uo, int vo, int texture) {
  const TunnelTable& t = transform_state.tunnel;
  LockPair lock(texture);
  if (!lock.ok()) return 0;
  if (t.texture_w < 1 || t.texture_h < 1 || !lock.same_format()) return 1;
  if (lock.bytes_per_pixel() == 2) {
    DrawTunnel(t, x, y, uo, vo, lock.source<std::uint16_t>(), lock.dest<std::uint16_t>());
  } else {
    DrawTunnel(t, x, y, uo, vo, lock.source<std::uint32_t>(), lock.dest<std::uint32_t>());
  }
  return 1;
}

}  // namespace kuDraw

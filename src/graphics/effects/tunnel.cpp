// The tunnel: MakeTunnel maps every pixel of a screen area to a texture column (the angle about a
// centre) and row (the inverse distance); Tunnel draws a texture through that table.
#include <immintrin.h>

#include <cmath>
#include <cstdint>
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

// One table row, one texel at a time: n entries from e, texture offsets u0 < tw and v0 < th.
// Without kWhole the texture may be smaller than the table's texture size, and texels outside it
// are skipped.
template <class P, bool kWhole>
void TunnelRow(const TunnelEntry* e, P* out, Wide n, int u0, int v0, int tw, int th,
               const View<P>& tex) {
  for (Wide j = 0; j < n; ++j) {
    int u = e[j].u + u0, v = e[j].v + v0;
    u -= u >= tw ? tw : 0;
    v -= v >= th ? th : 0;
    if (kWhole || (u < tex.width && v < tex.height)) out[j] = tex.row(v)[u];
  }
}

// The eight-at-a-time path: per lane the same wrap as TunnelRow, then the byte offset
// v x pitch + u x bytes of the texel (the caller makes sure every offset fits 32 bits).
struct Lanes {
  __m256i u0, v0, tw, th, tw1, th1, pitch, low16;
};

__attribute__((target("avx2"))) inline __m256i TexelOffsets(const Lanes& l,
                                                             const TunnelEntry* e, int shift) {
  const __m256i entry = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e));
  __m256i u = _mm256_add_epi32(_mm256_and_si256(entry, l.low16), l.u0);
  __m256i v = _mm256_add_epi32(_mm256_srli_epi32(entry, 16), l.v0);
  u = _mm256_sub_epi32(u, _mm256_and_si256(_mm256_cmpgt_epi32(u, l.tw1), l.tw));
  v = _mm256_sub_epi32(v, _mm256_and_si256(_mm256_cmpgt_epi32(v, l.th1), l.th));
  return _mm256_add_epi32(_mm256_mullo_epi32(v, l.pitch), _mm256_slli_epi32(u, shift));
}

__attribute__((target("avx2"))) Lanes MakeLanes(int u0, int v0, int tw, int th, int pitch) {
  return {_mm256_set1_epi32(u0),     _mm256_set1_epi32(v0),     _mm256_set1_epi32(tw),
          _mm256_set1_epi32(th),     _mm256_set1_epi32(tw - 1), _mm256_set1_epi32(th - 1),
          _mm256_set1_epi32(pitch), _mm256_set1_epi32(0xFFFF)};
}

// 16-bit texels, sixteen per step; returns how many entries it drew. A gather reads four bytes,
// the texel and the two after it; the texture's last texel has no two bytes after it, so an
// offset beyond `last` (the last offset with four bytes inside the surface) is read from two
// bytes earlier and taken from the upper half.
__attribute__((target("avx2"))) Wide TunnelRow16Avx2(const TunnelEntry* e, std::uint16_t* out,
                                                     Wide n, const Lanes& l,
                                                     const std::uint8_t* base, int last) {
  const __m256i vlast = _mm256_set1_epi32(last);
  auto fetch = [&](const TunnelEntry* at) __attribute__((target("avx2"))) {
    const __m256i offset = TexelOffsets(l, at, 1);
    const __m256i read = _mm256_min_epi32(offset, vlast);
    const __m256i bits = _mm256_slli_epi32(_mm256_sub_epi32(offset, read), 3);
    const __m256i texel =
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), read, 1);
    return _mm256_and_si256(_mm256_srlv_epi32(texel, bits), l.low16);
  };
  Wide j = 0;
  for (; j + 16 <= n; j += 16) {
    const __m256i packed = _mm256_packus_epi32(fetch(e + j), fetch(e + j + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j),
                        _mm256_permute4x64_epi64(packed, 0xD8));
  }
  return j;
}

// 32-bit texels, eight per step; returns how many entries it drew.
__attribute__((target("avx2"))) Wide TunnelRow32Avx2(const TunnelEntry* e, std::uint32_t* out,
                                                     Wide n, const Lanes& l,
                                                     const std::uint8_t* base) {
  Wide j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256i texel = _mm256_i32gather_epi32(reinterpret_cast<const int*>(base),
                                                 TexelOffsets(l, e + j, 2), 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), texel);
  }
  return j;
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
  // The vector path needs every texel's byte offset inside 32 bits.
  const Wide bytes = static_cast<Wide>(tex.pitch) * tex.height;
  const bool vectors = whole && transform_state.tunnel_vectors && bytes <= INT32_MAX;
  Lanes lanes{};
  if (vectors) lanes = MakeLanes(u0, v0, tw, th, static_cast<int>(tex.pitch));
  const Wide n = j_hi - j_lo;
  for (Wide i = i_lo; i < i_hi; ++i) {
    const TunnelEntry* e = t.entries + i * t.width + j_lo;
    P* out = dst.row(y + i) + x + j_lo;
    if (!whole) {
      TunnelRow<P, false>(e, out, n, u0, v0, tw, th, tex);
      continue;
    }
    Wide done = 0;
    if (vectors) {
      if constexpr (sizeof(P) == 2) {
        done = TunnelRow16Avx2(e, out, n, lanes, tex.base, static_cast<int>(bytes - 4));
      } else {
        done = TunnelRow32Avx2(e, out, n, lanes, tex.base);
      }
    }
    TunnelRow<P, true>(e + done, out + done, n - done, u0, v0, tw, th, tex);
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

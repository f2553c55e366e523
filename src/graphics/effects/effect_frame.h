// Shared frame of the colour effects: clipping a sprite's source rectangle and a screen region,
// locking the surfaces, and per-format access to full channels and 5-bit components.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "graphics/display.h"
#include "graphics/effects/tables.h"
#include "platform/effect_rows.h"
#include "platform/surface/surface.h"

namespace kuDraw::effects {

// ---- 5-bit components ------------------------------------------------------------------------

// 16-bit pixels through the display's tables: a pixel splits into components in one look-up and
// every channel table entry is already shifted into its channel.
struct TableChannels {
  using Pixel = std::uint16_t;
  int place[3];

  explicit TableChannels(const PixelInfo& p) : place{p.place_r, p.place_g, p.place_b} {}
  Components split(Pixel p) const { return tables.component[p]; }
  Pixel put(int c, unsigned v) const { return static_cast<Pixel>(v << place[c]); }
  Pixel grey(unsigned v) const { return static_cast<Pixel>(put(0, v) | put(1, v) | put(2, v)); }
  Pixel cross_fade(int c, int k, int s, int d) const { return tables.cross_fade[c][k][s][d]; }
  Pixel additive(int c, int k, int s, int d) const { return tables.additive[c][k][s][d]; }
  Pixel subtractive(int c, int a, int b) const { return tables.subtractive[c][a][b]; }
  unsigned third(unsigned sum) const { return tables.thirds[sum]; }
};

// The same arithmetic straight from the pixel, for 32-bit pixels (whose channels the tables
// cannot index) and for 16-bit ones while the tables are not built. A component is the channel's
// top five bits; a 5-bit value goes back into an 8-bit channel with its top bits repeated below
// it, so the picture equals the one a 16-bit display shows.
template <class P>
struct DirectChannels {
  using Pixel = P;
  int shift[3], bits[3];

  explicit DirectChannels(const PixelInfo& p)
      : shift{p.shift_r, p.shift_g, p.shift_b},
        bits{std::popcount(p.max_r), std::popcount(p.max_g), std::popcount(p.max_b)} {}
  Components split(Pixel p) const { return {top5(p, 0), top5(p, 1), top5(p, 2)}; }
  Pixel put(int c, unsigned v) const {
    const int extra = bits[c] - 5;
    const unsigned wide = extra <= 1 ? v << extra : (v << extra) | (v >> (5 - extra));
    return static_cast<Pixel>(wide << shift[c]);
  }
  Pixel grey(unsigned v) const { return static_cast<Pixel>(put(0, v) | put(1, v) | put(2, v)); }
  Pixel cross_fade(int c, int k, int s, int d) const {
    return put(c, static_cast<unsigned>(std::max(0, s - k) + std::max(0, d - (31 - k))));
  }
  Pixel additive(int c, int k, int s, int d) const {
    return put(c, static_cast<unsigned>(std::min(31, std::max(0, s - k) + d)));
  }
  Pixel subtractive(int c, int a, int b) const {
    return put(c, static_cast<unsigned>(std::max(0, a - b)));
  }
  unsigned third(unsigned sum) const { return sum / 3; }

 private:
  std::uint8_t top5(Pixel p, int c) const {
    return static_cast<std::uint8_t>((p >> (shift[c] + bits[c] - 5)) & 31);
  }
};

// Full channels: value = (pixel >> shift) & max, put back with value << shift.
struct FullChannels {
  int shift[3];
  std::uint32_t max[3];
  explicit FullChannels(const PixelInfo& p)
      : shift{p.shift_r, p.shift_g, p.shift_b}, max{p.max_r, p.max_g, p.max_b} {}
  std::uint32_t get(std::uint32_t p, int c) const { return (p >> shift[c]) & max[c]; }
};

// The layout the row loops of the platform layer take.
inline platform::effect_rows::Channels row_channels(const PixelInfo& p) {
  const int bits[3] = {std::popcount(p.max_r), std::popcount(p.max_g), std::popcount(p.max_b)};
  return {{p.shift_r, p.shift_g, p.shift_b},
          {p.max_r, p.max_g, p.max_b},
          {p.shift_r + bits[0] - 5, p.shift_g + bits[1] - 5, p.shift_b + bits[2] - 5}};
}

// ---- Parameters -----------------------------------------------------------------------------

// A weight or factor limited to 0.0..1.0 (NaN counts as 0): outside it a channel would spill into
// its neighbour.
inline float unit_weight(float a) { return a >= 0.0f ? std::min(a, 1.0f) : 0.0f; }
inline int level(int l) { return std::clamp(l, 0, 31); }
// trunc(31 - a x 31) for a weight limited to 0.0..1.0.
inline int level_from_weight(float a) {
  return static_cast<int>(31.0 - static_cast<double>(unit_weight(a)) * 31.0);
}

// ---- Sprite effects -------------------------------------------------------------------------

// A sprite effect's area after clipping: destination (x, y), source corner (sx, sy), w x h.
struct SpriteArea {
  int x, y, sx, sy, w, h;
};

// The clip-rectangle steps of the common frame (right and bottom carried as width and height);
// false when the width or height comes out negative (nothing visible, the effect answers 1).
bool ClipToClipRect(int x, int y, int sx1, int sy1, int sx2, int sy2, SpriteArea* out);
// Cuts the area further to the back buffer and to the object's surface, so that no pixel outside
// either is read or written; the area may become empty.
void CutToSurfaces(const platform::Surface& src, const platform::Surface& dst, SpriteArea* area);

// Rows of both surfaces for the clipped area; pitches in pixels.
template <class P>
struct SpriteRows {
  using Pixel = P;
  const P* src;  // the area's first source pixel
  P* dst;        // the area's first destination pixel
  std::ptrdiff_t src_pitch, dst_pitch;
  int w, h;
  SpriteArea area;
  P* back;  // pixel (0, 0) of the back buffer, for effects that draw beyond the area
  const P* src_row(int j) const { return src + j * src_pitch; }
  P* dst_row(int j) const { return dst + j * dst_pitch; }
};

// The pixel type of a kernel's rows: using P = PixelOf<decltype(rows)>;
template <class Rows>
using PixelOf = typename std::decay_t<Rows>::Pixel;

template <class P>
SpriteRows<P> sprite_rows(const platform::LockedPixels& s, const platform::LockedPixels& d,
                          const SpriteArea& a) {
  const std::ptrdiff_t sp = s.pitch / static_cast<int>(sizeof(P));
  const std::ptrdiff_t dp = d.pitch / static_cast<int>(sizeof(P));
  const P* src = reinterpret_cast<const P*>(s.pixels) + a.sy * sp + a.sx;
  P* back = reinterpret_cast<P*>(d.pixels);
  return {src, back + a.y * dp + a.x, sp, dp, a.w, a.h, a, back};
}

// Runs kernel(rows, channels) once over the clipped area with both surfaces locked (the object's
// first); rows are SpriteRows<uint16_t> or SpriteRows<uint32_t> and channels the 5-bit access for
// the format. 1 when done or nothing visible, 0 when a surface cannot be locked.
template <class Kernel>
int SpriteEffect(int x, int y, int object, int sx1, int sy1, int sx2, int sy2, Kernel&& kernel);

// ---- Region effects -------------------------------------------------------------------------

// A region (x, y, w, h) of the back buffer cut to it; rows_below more rows under the region must
// lie inside too (the smoke reads one). Empty when nothing is left.
struct Region {
  int x, y, w, h;
};
Region CutRegion(int x, int y, int w, int h, int width, int height, int rows_below);

template <class P>
struct BackRows {
  using Pixel = P;
  P* base;  // pixel (0, 0) of the back buffer
  std::ptrdiff_t pitch;
  P& at(int x, int y) const { return base[y * pitch + x]; }
};

// Runs kernel(rows, channels, region) with the back buffer locked over the cut region (nothing
// when the cut region is empty). 1 when done, 0 when the back buffer cannot be locked.
template <class Kernel>
int RegionEffect(int x, int y, int w, int h, int rows_below, Kernel&& kernel);

// Calls f(channels) with the 5-bit access for the back buffer's format and pixel type P.
template <class P, class F>
void with_channels(F&& f) {
  if constexpr (sizeof(P) == 2) {
    if (tables.built_16bit) {
      f(TableChannels(display.pixel));
      return;
    }
  }
  f(DirectChannels<P>(display.pixel));
}

// ---- Random-table positions -----------------------------------------------------------------

// Read positions in the random table that persist between calls, and the smoke run counters.
struct RandomEffectState {
  int glow = 0;
  int smoke = 0, smoke_fade = 0;
  int noise = 0, noise_rgb = 0;
  int smoke_run = 0, smoke_fade_run = 0;
};
extern RandomEffectState random_effects;
void ResetRandomEffects();

constexpr int kRandomEntries = 10000;
// Glow's position runs 0..9999 and starts again at 0.
inline int next_glow_random() {
  const int v = tables.random[random_effects.glow];
  if (++random_effects.glow >= kRandomEntries) random_effects.glow = 0;
  return v;
}
// The region effects' positions continue at a random entry 0..999 after the last one.
inline void advance_region_random(int& position) {
  if (++position >= kRandomEntries) position = std::rand() % 1000;
}

// ---- Template definitions -------------------------------------------------------------------

namespace detail {
// Both surfaces locked for the duration of an effect: the object's first, released in the order
// object, back buffer.
struct SurfaceLocks {
  platform::Surface* src = nullptr;
  platform::Surface* dst = nullptr;
  platform::LockedPixels s, d;
  bool ok = false;
  SurfaceLocks(platform::Surface* source, platform::Surface* back) {
    if (!source || !back || source->lock(&s) != platform::kOk) return;
    src = source;
    if (back->lock(&d) != platform::kOk) return;
    dst = back;
    ok = true;
  }
  ~SurfaceLocks() {
    if (src) src->unlock();
    if (dst) dst->unlock();
  }
  SurfaceLocks(const SurfaceLocks&) = delete;
  SurfaceLocks& operator=(const SurfaceLocks&) = delete;
};
platform::Surface* object_surface(int object);
}  // namespace detail

template <class Kernel>
int SpriteEffect(int x, int y, int object, int sx1, int sy1, int sx2, int sy2, Kernel&& kernel) {
  SpriteArea area;
  if (!ClipToClipRect(x, y, sx1, sy1, sx2, sy2, &area)) return 1;
  detail::SurfaceLocks locks(detail::object_surface(object), BackBuffer());
  if (!locks.ok) return 0;
  // Every surface here is in the display's format; a stray one of another format is not mixed.
  const platform::PixelFormat& f = locks.dst->format();
  if (locks.src->format() != f) return 1;
  CutToSurfaces(*locks.src, *locks.dst, &area);
  if (area.w <= 0 || area.h <= 0) return 1;
  if (f.bits == 16) {
    const auto rows = sprite_rows<std::uint16_t>(locks.s, locks.d, area);
    with_channels<std::uint16_t>([&](const auto& ch) { kernel(rows, ch); });
  } else {
    const auto rows = sprite_rows<std::uint32_t>(locks.s, locks.d, area);
    with_channels<std::uint32_t>([&](const auto& ch) { kernel(rows, ch); });
  }
  return 1;
}

template <class Kernel>
int RegionEffect(int x, int y, int w, int h, int rows_below, Kernel&& kernel) {
  platform::Surface* back = BackBuffer();
  if (!back) return 0;
  platform::LockedPixels px;
  if (back->lock(&px) != platform::kOk) return 0;
  const Region r = CutRegion(x, y, w, h, back->width(), back->height(), rows_below);
  if (r.w > 0 && r.h > 0) {
    if (back->format().bits == 16) {
      const BackRows<std::uint16_t> rows{reinterpret_cast<std::uint16_t*>(px.pixels), px.pitch / 2};
      with_channels<std::uint16_t>([&](const auto& ch) { kernel(rows, ch, r); });
    } else {
      const BackRows<std::uint32_t> rows{reinterpret_cast<std::uint32_t*>(px.pixels), px.pitch / 4};
      with_channels<std::uint32_t>([&](const auto& ch) { kernel(rows, ch, r); });
    }
  }
  back->unlock();
  return 1;
}

}  // namespace kuDraw::effects

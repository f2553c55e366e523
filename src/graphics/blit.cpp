// Blits of sprite objects onto the back buffer and into objects, clipping, fills, the half fill,
// stretched and mirrored blits.
#include "graphics/blit.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "ku/draw/core.h"

namespace kuDraw {

ClipRect clip;

using platform::Surface;

namespace {
bool fits_int(long long v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}
}  // namespace

bool ClipBlit(int x, int y, int sl, int st, int sr, int sb, ClippedBlit* out) {
  // The four steps in 64 bits, so a position or rectangle far off the screen cannot overflow.
  long long X = x, Y = y, L = sl, T = st, R = sr, B = sb;
  if (X + (R - L) > clip.right) R = L + clip.right - X;
  if (Y + (B - T) > clip.bottom) B = T + clip.bottom - Y;
  if (X < clip.left) {
    L += clip.left - X;
    X = clip.left;
  }
  if (Y < clip.top) {
    T += clip.top - Y;
    Y = clip.top;
  }
  if (R < L || B < T) return false;
  // A source rectangle beyond the int range lies inside no object: nothing to draw.
  if (!fits_int(L) || !fits_int(T) || !fits_int(R) || !fits_int(B)) return false;
  *out = {static_cast<int>(X), static_cast<int>(Y), static_cast<int>(L), static_cast<int>(T),
          static_cast<int>(R), static_cast<int>(B)};
  return true;
}

namespace {

// One clipped fast copy onto dst; a lost surface brings every object back (the frame's blit is
// not repeated).
inline void clipped_copy(Surface* dst, int x, int y, int object, int sl, int st, int sr, int sb,
                         bool keyed) {
  Surface* src = ObjectSurface(object);
  if (!src || !dst) return;
  ClippedBlit c;
  if (!ClipBlit(x, y, sl, st, sr, sb, &c)) return;
  if (dst->fast_copy(c.x, c.y, *src, {c.sl, c.st, c.sr, c.sb}, keyed) == platform::kSurfaceLost) {
    RestoreObjects();
  }
}

// Edges come in 64 bits (the outline's edges are one pixel in from the caller's values); one
// beyond the int range lies outside the back buffer and is refused like any other.
Result fill_back(long long l, long long t, long long r, long long b, std::uint32_t pixel) {
  Surface* back = BackBuffer();
  if (!back) return kFail;
  if (!fits_int(l) || !fits_int(t) || !fits_int(r) || !fits_int(b)) return platform::kInvalidRect;
  return back->fill({static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                     static_cast<int>(b)},
                    pixel);
}

template <class P>
void half_rows(std::uint8_t* base, int pitch, int l, int t, int r, int b, P half, P add) {
  for (int y = t; y < b; ++y) {
    P* row = reinterpret_cast<P*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = l; x < r; ++x) row[x] = static_cast<P>(((row[x] >> 1) & half) + add);
  }
}

// Destination area [dx0, dx1) x [dy0, dy1); its first pixel takes source pixel (col0, row0), and
// the source moves by col_step per column and row_step per row.
template <class P>
void mirror_rows(const std::uint8_t* src, int src_pitch, std::uint8_t* dst, int dst_pitch,
                 int dx0, int dx1, int dy0, int dy1, int col0, int col_step, int row0,
                 int row_step) {
  for (int dy = dy0; dy < dy1; ++dy) {
    const int sy = row0 + row_step * (dy - dy0);
    const P* sp = reinterpret_cast<const P*>(src + static_cast<std::ptrdiff_t>(sy) * src_pitch);
    P* dp = reinterpret_cast<P*>(dst + static_cast<std::ptrdiff_t>(dy) * dst_pitch);
    int sx = col0;
    for (int dx = dx0; dx < dx1; ++dx, sx += col_step) {
      const P v = sp[sx];
      if (v != 0) dp[dx] = v;
    }
  }
}

}  // namespace

void Blit(int x, int y, int object, int sl, int st, int sr, int sb) {
  clipped_copy(BackBuffer(), x, y, object, sl, st, sr, sb, true);
}

void BlitOpaque(int x, int y, int object, int sl, int st, int sr, int sb) {
  clipped_copy(BackBuffer(), x, y, object, sl, st, sr, sb, false);
}

void BlitToObject(int destination, int x, int y, int source, int sl, int st, int sr, int sb) {
  clipped_copy(ObjectSurface(destination), x, y, source, sl, st, sr, sb, true);
}

void BlitOpaqueToObject(int destination, int x, int y, int source, int sl, int st, int sr,
                        int sb) {
  clipped_copy(ObjectSurface(destination), x, y, source, sl, st, sr, sb, false);
}

void GrabScreen(int object, int left, int top, int right, int bottom) {
  Surface* dst = ObjectSurface(object);
  Surface* back = BackBuffer();
  if (!dst || !back) return;
  if (dst->fast_copy(0, 0, *back, {left, top, right, bottom}, false) == platform::kSurfaceLost) {
    RestoreObjects();
  }
}

void SetClip(int left, int top, int right, int bottom) { clip = {left, top, right, bottom}; }

Result Clear() { return fill_back(0, 0, display.screen_width, display.screen_height, 0); }

Result ClearObject(int object) {
  Surface* s = ObjectSurface(object);
  if (!s) return kFail;
  const SpriteRecord& r = sprites.records[object];
  return s->fill({0, 0, r.width, r.height}, 0);
}

Result ClearRect(int left, int top, int right, int bottom) {
  return fill_back(left, top, right, bottom, 0);
}

Result FrameRect(int l, int t, int r, int b) {
  fill_back(l, t, r, t + 1LL, 0);
  fill_back(l, b - 1LL, r, b, 0);
  fill_back(l, t, l + 1LL, b, 0);
  return fill_back(r - 1LL, t, r, b, 0);
}

Result ClearWhite() {
  return fill_back(0, 0, display.screen_width, display.screen_height, display.pixel.white);
}

Result WhiteRect(int left, int top, int right, int bottom) {
  return fill_back(left, top, right, bottom, display.pixel.white);
}

Result FillRect(int left, int top, int right, int bottom, std::uint16_t pixel) {
  return fill_back(left, top, right, bottom, pixel);
}

int HalfRect(int l, int t, int r, int b, std::uint16_t pixel) {
  Surface* back = BackBuffer();
  r = std::min(r, clip.right);
  b = std::min(b, clip.bottom);
  l = std::max(l, clip.left);
  t = std::max(t, clip.top);
  if (r < l || b < t) return 1;
  if (!back) return 0;
  // The clip rectangle is stored unchecked: never touch memory outside the back buffer.
  r = std::min(r, back->width());
  b = std::min(b, back->height());
  l = std::max(l, 0);
  t = std::max(t, 0);
  platform::LockedPixels px;
  if (back->lock(&px) != platform::kOk) return 0;
  const std::uint32_t half = display.pixel.half_mask;
  const std::uint32_t add = (static_cast<std::uint32_t>(pixel) >> 1) & half;
  if (back->format().bytes_per_pixel() == 2) {
    half_rows<std::uint16_t>(px.pixels, px.pitch, l, t, r, b, static_cast<std::uint16_t>(half),
                             static_cast<std::uint16_t>(add));
  } else {
    half_rows<std::uint32_t>(px.pixels, px.pitch, l, t, r, b, half, add);
  }
  back->unlock();
  return 1;
}

namespace {

void stretch(int x, int y, int object, int sl, int st, int sr, int sb, int width, int height,
             bool keyed) {
  Surface* src = ObjectSurface(object);
  Surface* back = BackBuffer();
  if (!src || !back) return;
  // A destination that ends beyond the int range cannot be described: nothing to draw.
  if (!fits_int(0LL + x + width) || !fits_int(0LL + y + height)) return;
  if (display.stretch) {
    const Result r =
        back->scaled_copy({x, y, x + width, y + height}, *src, {sl, st, sr, sb}, keyed);
    if (r == platform::kSurfaceLost) RestoreObjects();
    return;
  }
  // Without the capability: scale into the Buffer sprite, then a plain blit from it, so the
  // transparent colour is the Buffer sprite's key (black) and the clip rectangle applies.
  Surface* buffer = ObjectSurface(kObjectBuffer);
  if (!buffer) return;
  buffer->scaled_copy({0, 0, width, height}, *src, {sl, st, sr, sb}, false);
  if (keyed) {
    Blit(x, y, kObjectBuffer, 0, 0, width, height);
  } else {
    BlitOpaque(x, y, kObjectBuffer, 0, 0, width, height);
  }
}

}  // namespace

void StretchBlit(int x, int y, int object, int sl, int st, int sr, int sb, int width, int height) {
  stretch(x, y, object, sl, st, sr, sb, width, height, true);
}

void StretchBlitOpaque(int x, int y, int object, int sl, int st, int sr, int sb, int width,
                       int height) {
  stretch(x, y, object, sl, st, sr, sb, width, height, false);
}

int MirrorBlit(int x, int y, int mode, int object, int sl, int st, int sr, int sb) {
  Surface* src = ObjectSurface(object);
  Surface* back = BackBuffer();
  if (!src || !back) return 0;
  platform::LockedPixels sp, dp;
  if (src->lock(&sp) != platform::kOk) return 0;
  if (back->lock(&dp) != platform::kOk) {
    src->unlock();
    return 0;
  }
  if (mode >= 0 && mode <= 3 && src->format() == back->format()) {
    const bool flip_h = mode & 1, flip_v = mode & 2;
    // Bounds in 64 bits: any rectangle the caller passes, however large, stays arithmetic.
    using Wide = long long;
    const Wide w = Wide{sr} - sl, h = Wide{sb} - st;
    // Destination area, inside the clip rectangle and the back buffer.
    Wide x0 = std::max<Wide>({x, clip.left, 0});
    Wide y0 = std::max<Wide>({y, clip.top, 0});
    Wide x1 = std::min<Wide>({x + w, clip.right, back->width()});
    Wide y1 = std::min<Wide>({y + h, clip.bottom, back->height()});
    // Destination column x + j reads source column sl + j, or sr - 1 - j mirrored; keep only the
    // columns and rows whose source pixel lies inside the object.
    if (flip_h) {
      x0 = std::max<Wide>(x0, Wide{x} + sr - src->width());
      x1 = std::min<Wide>(x1, Wide{x} + sr);
    } else {
      x0 = std::max<Wide>(x0, Wide{x} - sl);
      x1 = std::min<Wide>(x1, Wide{x} - sl + src->width());
    }
    if (flip_v) {
      y0 = std::max<Wide>(y0, Wide{y} + sb - src->height());
      y1 = std::min<Wide>(y1, Wide{y} + sb);
    } else {
      y0 = std::max<Wide>(y0, Wide{y} - st);
      y1 = std::min<Wide>(y1, Wide{y} - st + src->height());
    }
    // Inside the back buffer now, so every value fits an int again; the source corner for the
    // first written pixel is inside the object.
    const int dx0 = static_cast<int>(x0), dx1 = static_cast<int>(x1);
    const int dy0 = static_cast<int>(y0), dy1 = static_cast<int>(y1);
    const int col0 = static_cast<int>(flip_h ? Wide{sr} - 1 - (x0 - x) : Wide{sl} + (x0 - x));
    const int row0 = static_cast<int>(flip_v ? Wide{sb} - 1 - (y0 - y) : Wide{st} + (y0 - y));
    const int col_step = flip_h ? -1 : 1, row_step = flip_v ? -1 : 1;
    if (dx0 < dx1 && dy0 < dy1) {
      if (back->format().bytes_per_pixel() == 2) {
        mirror_rows<std::uint16_t>(sp.pixels, sp.pitch, dp.pixels, dp.pitch, dx0, dx1, dy0, dy1,
                                   col0, col_step, row0, row_step);
      } else {
        mirror_rows<std::uint32_t>(sp.pixels, sp.pitch, dp.pixels, dp.pitch, dx0, dx1, dy0, dy1,
                                   col0, col_step, row0, row_step);
      }
    }
  }
  src->unlock();
  back->unlock();
  return 1;
}

}  // namespace kuDraw

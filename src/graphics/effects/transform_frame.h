// Shared frame of the geometric effects: the lock of an object and the back buffer, bounded pixel
// views, the effective clip rectangle, angle normalisation and safe float-to-int truncation.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "graphics/blit.h"
#include "graphics/display.h"
#include "graphics/sprites.h"
#include "platform/surface/surface.h"

namespace kuDraw::transform {

using Wide = long long;

// Pixels of a locked surface with their bounds; the effects read and write only through inside().
template <class P>
struct View {
  std::uint8_t* base = nullptr;
  std::ptrdiff_t pitch = 0;  // bytes
  int width = 0, height = 0;

  P* row(Wide y) const { return reinterpret_cast<P*>(base + static_cast<std::ptrdiff_t>(y) * pitch); }
  bool inside(Wide x, Wide y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The object's surface and the back buffer, locked object first and unlocked in the same order.
// ok() is false when either lock is refused (the object's lock is given back again), when either
// surface is missing, or when their pixel formats differ (nothing can be copied between them).
class LockPair {
 public:
  explicit LockPair(int object) : src_(ObjectSurface(object)), dst_(BackBuffer()) {
    if (!src_ || !dst_) return;
    if (src_->lock(&sp_) != platform::kOk) return;
    if (dst_->lock(&dp_) != platform::kOk) {
      src_->unlock();
      return;
    }
    locked_ = true;
  }
  ~LockPair() {
    if (!locked_) return;
    src_->unlock();
    dst_->unlock();
  }
  LockPair(const LockPair&) = delete;
  LockPair& operator=(const LockPair&) = delete;

  bool ok() const { return locked_; }
  bool same_format() const { return src_->format() == dst_->format(); }
  int bytes_per_pixel() const { return dst_->format().bytes_per_pixel(); }
  template <class P>
  View<P> source() const {
    return {sp_.pixels, sp_.pitch, src_->width(), src_->height()};
  }
  template <class P>
  View<P> dest() const {
    return {dp_.pixels, dp_.pitch, dst_->width(), dst_->height()};
  }

 private:
  platform::Surface* src_;
  platform::Surface* dst_;
  platform::LockedPixels sp_, dp_;
  bool locked_ = false;
};

// The clip rectangle as the effects honour it: the stored rectangle (kept unchecked) cut to the
// back buffer, so that no effect writes outside the buffer whatever a caller stored.
struct Bounds {
  Wide left, top, right, bottom;
};
inline Bounds EffectiveClip() {
  const platform::Surface* back = BackBuffer();
  const Wide w = back ? back->width() : 0, h = back ? back->height() : 0;
  return {std::max<Wide>(clip.left, 0), std::max<Wide>(clip.top, 0),
          std::min<Wide>(clip.right, w), std::min<Wide>(clip.bottom, h)};
}

// Destination position and source rectangle of an effect blit, clipped like the colour effects:
// width and height carried instead of right and bottom, all in 64 bits so that no argument
// overflows.
struct Region {
  Wide x, y, w, h, sx1, sy1;
};
// The four clip steps against the effective clip; false when w or h ends negative (nothing is
// visible). A width or height of 0 passes and draws nothing.
inline bool ClipRegion(Region& r, const Bounds& c) {
  if (r.x + r.w > c.right) r.w = c.right - r.x;
  if (r.y + r.h > c.bottom) r.h = c.bottom - r.y;
  if (r.x < c.left) {
    r.w -= c.left - r.x;
    r.sx1 += c.left - r.x;
    r.x = c.left;
  }
  if (r.y < c.top) {
    r.h -= c.top - r.y;
    r.sy1 += c.top - r.y;
    r.y = c.top;
  }
  return r.w >= 0 && r.h >= 0;
}

// Whole degrees into 0..359, so the sine table is never read before its start or past its end.
inline int NormalizeAngle(int angle) {
  const int a = angle % 360;
  return a < 0 ? a + 360 : a;
}

// Truncation toward zero into the 64-bit range; false for a value that is not finite or lies
// beyond it (such a position lies on no surface).
inline bool TruncWide(double v, Wide* out) {
  if (!(v > -9.2e18 && v < 9.2e18)) return false;
  *out = static_cast<Wide>(v);
  return true;
}

// Truncation toward zero into an int, saturating; a value that is not a number gives 0.
inline int TruncInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace kuDraw::transform

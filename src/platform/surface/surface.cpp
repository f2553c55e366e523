// Display surfaces over plain memory: creation, locks, keys, keyed and scaled copies, fills, loss.
#include "platform/surface/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/surface/blitters.h"

namespace platform {
namespace {

bool stretch_on = true;

// Narrower copies are cheaper pixel by pixel than span by span.
constexpr int kRunMinWidth = 16;

// What lost memory holds: not the picture, so a test sees whether it was rebuilt.
constexpr std::uint8_t kLostByte = 0xA5;

bool inside(const Rect& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
         r.bottom <= height;
}

}  // namespace

std::unique_ptr<Surface> Surface::create(int width, int height, const PixelFormat& format,
                                         Placement placement, int extra_pitch) {
  if (width <= 0 || height <= 0 || extra_pitch < 0) return nullptr;
  if (format.bits != 16 && format.bits != 32) return nullptr;
  if (format.red_mask == 0 || format.green_mask == 0 || format.blue_mask == 0) return nullptr;
  const long long row = static_cast<long long>(width) * format.bytes_per_pixel() + extra_pitch;
  const long long pitch = (row + 3) / 4 * 4;
  if (pitch > std::numeric_limits<int>::max() ||
      pitch * height > std::numeric_limits<std::ptrdiff_t>::max() / 2) {
    return nullptr;
  }
  std::unique_ptr<Surface> s(
      new (std::nothrow) Surface(width, height, format, placement, static_cast<int>(pitch)));
  if (!s) return nullptr;
  // Zeroed memory: large blocks come as fresh pages that are zero already, so a surface that is
  // drawn over at once (the rooms) is not written twice.
  s->pixels_.reset(
      static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(pitch * height), 1)));
  if (!s->pixels_) return nullptr;
  return s;
}

void Surface::FreePixels::operator()(std::uint8_t* p) const { std::free(p); }

Surface::Surface(int width, int height, const PixelFormat& format, Placement placement, int pitch)
    : width_(width), height_(height), pitch_(pitch), format_(format), placement_(placement) {}

Surface::~Surface() = default;

Result Surface::lock(LockedPixels* out) {
  if (lost_) return kSurfaceLost;
  ++lock_count_;
  pixels_changed();
  if (out) {
    out->pixels = pixels_.get();
    out->pitch = pitch_;
  }
  return kOk;
}

Result Surface::unlock() {
  if (lock_count_ == 0) return kNotLocked;
  --lock_count_;
  pixels_changed();
  return kOk;
}

void Surface::set_color_key(std::uint32_t key) {
  if (format_.bits < 32) key &= (1u << format_.bits) - 1;
  if (!has_key_ || key_ != key) pixels_changed();
  has_key_ = true;
  key_ = key;
}

void Surface::clear_color_key() {
  has_key_ = false;
  key_ = 0;
  pixels_changed();
}

const blit::KeyRuns& Surface::key_runs() const {
  if (!runs_) runs_ = std::make_unique<blit::KeyRuns>();
  if (!runs_valid_) {
    blit::build_runs(pixels_.get(), pitch_, width_, height_, format_.bytes_per_pixel(), key_,
                     runs_.get());
    runs_valid_ = true;
  }
  return *runs_;
}

Result Surface::fast_copy(int x, int y, const Surface& src, const Rect& src_rect, bool use_key) {
  if (lost_ || src.lost_) return kSurfaceLost;
  if (!inside(src_rect, src.width_, src.height_)) return kInvalidRect;
  if (!(src.format_ == format_)) return kInvalidRect;
  // Clip the destination to this surface, moving the source corner with it. Worked in 64 bits:
  // a point far off the surface must not overflow; what is left to draw fits an int again.
  long long sx = src_rect.left, sy = src_rect.top, dx = x, dy = y;
  if (dx < 0) {
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    dy = 0;
  }
  const long long wide_w = std::min<long long>(src_rect.right - sx, width_ - dx);
  const long long wide_h = std::min<long long>(src_rect.bottom - sy, height_ - dy);
  if (wide_w <= 0 || wide_h <= 0) return kOk;
  const Rect s{static_cast<int>(sx), static_cast<int>(sy), src_rect.right, src_rect.bottom};
  x = static_cast<int>(dx);
  y = static_cast<int>(dy);
  const int w = static_cast<int>(wide_w), h = static_cast<int>(wide_h);

  const int bpp = format_.bytes_per_pixel();
  const std::uint8_t* sp =
      src.pixels_.get() + static_cast<std::ptrdiff_t>(s.top) * src.pitch_ + s.left * bpp;
  std::uint8_t* dp = pixels_.get() + static_cast<std::ptrdiff_t>(y) * pitch_ + x * bpp;
  blit::Copy c{sp, src.pitch_, dp, pitch_, w, h};
  const bool keyed = use_key && src.has_key_;

  if (&src == this) {
    if (!keyed) {
      blit::move_opaque(c, bpp);
    } else {
      // Overlap within one surface: take the source pixels aside first.
      const int row = w * bpp;
      std::vector<std::uint8_t> copy(static_cast<std::size_t>(row) * h);
      blit::copy_opaque({sp, pitch_, copy.data(), row, w, h}, bpp);
      blit::copy_keyed({copy.data(), row, dp, pitch_, w, h}, bpp, src.key_);
    }
  } else if (!keyed) {
    blit::copy_opaque(c, bpp);
  } else if (w >= kRunMinWidth && src.width_ <= 0xFFFF) {
    const blit::KeyRuns& runs = src.key_runs();
    if (runs.scattered) {
      blit::copy_keyed(c, bpp, src.key_);
    } else {
      blit::copy_runs(c, bpp, runs, s.left, s.top);
    }
  } else {
    blit::copy_keyed(c, bpp, src.key_);
  }
  pixels_changed();
  return kOk;
}

Result Surface::scaled_copy(const Rect& dst_rect, const Surface& src, const Rect& src_rect,
                            bool use_key) {
  if (lost_ || src.lost_) return kSurfaceLost;
  if (!inside(src_rect, src.width_, src.height_)) return kInvalidRect;
  if (!(src.format_ == format_)) return kInvalidRect;
  // Sizes and offsets in 64 bits: a destination far off the surface must not overflow.
  using Wide = long long;
  const Wide wide_dw = Wide{dst_rect.right} - dst_rect.left;
  const Wide wide_dh = Wide{dst_rect.bottom} - dst_rect.top;
  const int sw = src_rect.width(), sh = src_rect.height();
  if (wide_dw <= 0 || wide_dh <= 0 || sw <= 0 || sh <= 0) return kOk;
  // The nearest-pixel mapping needs the destination size as an int.
  if (wide_dw > std::numeric_limits<int>::max() || wide_dh > std::numeric_limits<int>::max()) {
    return kInvalidRect;
  }
  const int dw = static_cast<int>(wide_dw), dh = static_cast<int>(wide_dh);
  // Written part of the destination rectangle, as offsets inside it.
  const Wide wide_cx0 = std::max<Wide>(0, -Wide{dst_rect.left});
  const Wide wide_cy0 = std::max<Wide>(0, -Wide{dst_rect.top});
  const Wide wide_cx1 = std::min<Wide>(dw, width_ - Wide{dst_rect.left});
  const Wide wide_cy1 = std::min<Wide>(dh, height_ - Wide{dst_rect.top});
  if (wide_cx1 <= wide_cx0 || wide_cy1 <= wide_cy0) return kOk;
  const int cx0 = static_cast<int>(wide_cx0), cy0 = static_cast<int>(wide_cy0);
  const int cx1 = static_cast<int>(wide_cx1), cy1 = static_cast<int>(wide_cy1);

  const int bpp = format_.bytes_per_pixel();
  // Overlap within one surface: scale from a copy of the source rectangle.
  std::vector<std::uint8_t> copy;
  const std::uint8_t* sp =
      src.pixels_.get() + static_cast<std::ptrdiff_t>(src_rect.top) * src.pitch_ +
      src_rect.left * bpp;
  int src_pitch = src.pitch_;
  if (&src == this) {
    copy.resize(static_cast<std::size_t>(sw) * bpp * sh);
    blit::copy_opaque({sp, src.pitch_, copy.data(), sw * bpp, sw, sh}, bpp);
    sp = copy.data();
    src_pitch = sw * bpp;
  }
  std::uint8_t* dp = pixels_.get() +
                     static_cast<std::ptrdiff_t>(dst_rect.top + cy0) * pitch_ +
                     static_cast<std::ptrdiff_t>(dst_rect.left + cx0) * bpp;
  blit::Scale sc{sp, src_pitch, sw, sh, dp, pitch_, dw, dh, cx0, cx1, cy0, cy1};
  blit::scale(sc, bpp, use_key && src.has_key_, src.key_);
  pixels_changed();
  return kOk;
}

Result Surface::fill(const Rect& rect, std::uint32_t pixel) {
  if (lost_) return kSurfaceLost;
  if (!inside(rect, width_, height_)) return kInvalidRect;
  if (rect.width() == 0 || rect.height() == 0) return kOk;
  const int bpp = format_.bytes_per_pixel();
  if (format_.bits < 32) pixel &= (1u << format_.bits) - 1;
  blit::fill(pixels_.get() + static_cast<std::ptrdiff_t>(rect.top) * pitch_ + rect.left * bpp,
             pitch_, rect.width(), rect.height(), bpp, pixel);
  pixels_changed();
  return kOk;
}

void Surface::mark_lost() {
  if (placement_ != Placement::Display) return;
  lost_ = true;
  std::memset(pixels_.get(), kLostByte, static_cast<std::size_t>(pitch_) * height_);
  pixels_changed();
}

Result Surface::restore() {
  lost_ = false;
  pixels_changed();
  return kOk;
}

bool Surface::stretch_supported() { return stretch_on; }
void Surface::set_stretch_supported(bool on) { stretch_on = on; }

void Surface::set_context_hook(std::unique_ptr<DrawingContextHook> hook) { hook_ = std::move(hook); }

}  // namespace platform

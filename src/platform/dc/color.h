// Conversion between COLORREF values (0x00BBGGRR) and raw pixels of a surface's direct-colour format.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/surface/pixel_convert.h"
#include "platform/surface/surface.h"

namespace platform {

// A colour as callers give it: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;
// What a pixel read answers outside the surface.
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;

constexpr ColorRef make_color(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int color_red(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int color_green(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int color_blue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

namespace detail {

// Widen a channel back to 8 bits by a plain shift, so a 5-bit 31 reads back as 248, the way the
// system reports pixels of a 16-bit surface (and the way screenshots widen them).
inline int read_channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  std::uint32_t v = (pixel & mask) >> shift;
  return static_cast<int>(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
}

}  // namespace detail

// The raw pixel a colour becomes on a surface of this format.
// Each channel keeps its top bits, as the colour-key matching of the sprite layer expects.
inline std::uint32_t pixel_from_color(const PixelFormat& f, ColorRef c) { return pack_colorref(f, c); }

// The colour a raw pixel of this format reads back as. pixel_from_color of the result gives the
// same pixel again, so a colour set and read back stays put.
inline ColorRef color_from_pixel(const PixelFormat& f, std::uint32_t pixel) {
  return make_color(detail::read_channel(pixel, f.red_mask), detail::read_channel(pixel, f.green_mask),
                    detail::read_channel(pixel, f.blue_mask));
}

}  // namespace platform

// Conversion between COLORREF values (0x00BBGGRR) and raw pixels of a surface's direct-colour format.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/surface.h"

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

// Narrow an 8-bit channel into a mask by dropping its low bits, the way the display drivers
// quantise a colour: 255 and 248 both become 31 in a 5-bit channel.
inline std::uint32_t place_channel(int value8, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  std::uint32_t v = static_cast<std::uint32_t>(value8);
  v = bits >= 8 ? v << (bits - 8) : v >> (8 - bits);
  return (v << shift) & mask;
}

// Widen a channel back to 8 bits by a plain shift, so a 5-bit 31 reads back as 248.
inline int read_channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  std::uint32_t v = (pixel & mask) >> shift;
  return static_cast<int>(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
}

}  // namespace detail

// The raw pixel a colour becomes on a surface of this format.
inline std::uint32_t pixel_from_color(const PixelFormat& f, ColorRef c) {
  return detail::place_channel(color_red(c), f.red_mask) |
         detail::place_channel(color_green(c), f.green_mask) |
         detail::place_channel(color_blue(c), f.blue_mask);
}

// The colour a raw pixel of this format reads back as. pixel_from_color of the result gives the
// same pixel again, so a colour set and read back stays put.
inline ColorRef color_from_pixel(const PixelFormat& f, std::uint32_t pixel) {
  return make_color(detail::read_channel(pixel, f.red_mask), detail::read_channel(pixel, f.green_mask),
                    detail::read_channel(pixel, f.blue_mask));
}

}  // namespace platform

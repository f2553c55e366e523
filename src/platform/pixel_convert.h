// Converting 8-bit red, green and blue to a surface's pixel format and back.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/surface.h"

namespace platform {

// Each channel keeps its top bits (channel truncation, as a 24-bit picture drawn onto a 16-bit
// surface keeps them). The placement of each channel is worked out once per format.
class RgbPacker {
 public:
  explicit RgbPacker(const PixelFormat& f)
      : red_(f.red_mask), green_(f.green_mask), blue_(f.blue_mask) {}
  std::uint32_t operator()(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
    return red_.place(r) | green_.place(g) | blue_.place(b);
  }

 private:
  struct Channel {
    explicit Channel(std::uint32_t m)
        : mask(m), shift(std::countr_zero(m)), bits(std::popcount(m)) {}
    std::uint32_t place(std::uint32_t v) const {
      return bits >= 8 ? (v << (shift + bits - 8)) & mask : ((v >> (8 - bits)) << shift) & mask;
    }
    std::uint32_t mask;
    int shift, bits;
  };
  Channel red_, green_, blue_;
};

inline std::uint32_t pack_rgb(const PixelFormat& f, std::uint32_t r, std::uint32_t g,
                              std::uint32_t b) {
  return RgbPacker(f)(r, g, b);
}

// A COLORREF 0x00BBGGRR on a surface of this format.
inline std::uint32_t pack_colorref(const PixelFormat& f, std::uint32_t colorref) {
  return pack_rgb(f, colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// One channel of a pixel widened to 8 bits by repeating its top bits.
inline std::uint32_t channel_8bit(std::uint32_t pixel, std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  std::uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return v >> (bits - 8);
  std::uint32_t out = v << (8 - bits);
  for (int have = bits; have < 8; have += bits) out |= out >> bits;
  return out & 0xFF;
}

}  // namespace platform

// Converting 8-bit red, green and blue to a surface's pixel format and back.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/surface/surface.h"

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

// Whether convert_pixels knows both layouts: 16-, 24- or 32-bit direct colour with non-zero,
// non-overlapping red, green and blue masks that fit the bit count.
bool can_convert(const PixelFormat& from, const PixelFormat& to);

// Converts a block of width x height pixels from one direct-colour layout to another. Each
// channel keeps its value scaled to the destination's width (widening replicates the top bits,
// so full intensity stays full); destination bits outside the three channels are set from
// fill_bits (for instance an alpha mask for opaque pixels), the rest are 0. Rows are `pitch`
// bytes apart on both sides. Layouts that can_convert refuses leave the destination untouched.
void convert_pixels(const std::uint8_t* src, int src_pitch, const PixelFormat& from,
                    std::uint8_t* dst, int dst_pitch, const PixelFormat& to, int width,
                    int height, std::uint32_t fill_bits = 0);

// convert_pixels with each source pixel written as a scale x scale block: the destination block
// is (width * scale) x (height * scale). Every row is converted once, widened in place, and its
// copies are plain byte copies, so the cost stays about one pass over the destination.
void convert_pixels_scaled(const std::uint8_t* src, int src_pitch, const PixelFormat& from,
                           std::uint8_t* dst, int dst_pitch, const PixelFormat& to, int width,
                           int height, int scale, std::uint32_t fill_bits = 0);

}  // namespace platform

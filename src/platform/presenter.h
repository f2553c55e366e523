// Presentation of finished frames: pixel conversion, upload to the window, vertical-blank wait.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace platform {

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

// Copies src_rect of the back buffer onto dst_rect of the screen. dst_rect is in screen
// coordinates: the window's client area (its origin is where the window system put it), so a
// frame meant for the window lands in it; whatever falls outside the window is not drawn. Both
// rectangles have the same size. Answers kSurfaceLost, without presenting, while the back
// buffer is lost; kInvalidRect, without presenting, when src_rect does not lie in the back
// buffer or the two rectangles differ in size.
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);

// Blocks until the display starts its next vertical blank.
void wait_vertical_blank();

}  // namespace platform

// RGB picture in memory with a "clear" value for the transparent parts of sprite layers.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

// Colours are 0xRRGGBB; kClear marks a pixel that nothing has been drawn on.
using Colour = std::uint32_t;
constexpr Colour kClear = 0xFF000000u;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;

  Image() = default;
  Image(int w, int h, Colour fill = kClear) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Colour get(int x, int y) const { return inside(x, y) ? pixels[std::size_t(y) * width + x] : kClear; }
  void set(int x, int y, Colour c) {
    if (inside(x, y)) pixels[std::size_t(y) * width + x] = c;
  }
  bool clear_at(int x, int y) const { return get(x, y) == kClear; }
};

// Copies every drawn pixel of src onto dst with src's top-left at (dx, dy).
void paste(Image& dst, const Image& src, int dx, int dy);
// Copies a w x h rectangle of src (all pixels, clear ones included).
Image crop(const Image& src, int x, int y, int w, int h);
Image mirror_x(const Image& src);
// Rotates a square picture by quarter turns clockwise.
Image rotate_quarter(const Image& src, int turns);
// Replaces every clear pixel by the given colour.
void fill_clear(Image& img, Colour c);

}  // namespace artgen

// Copy, crop, mirror and rotate operations on pictures.
#include "image.h"

namespace artgen {

// Reads and writes through Image's bounds-checked get and set, so paste drops pixels that overhang
// dst and crop returns kClear where its rectangle leaves src.
void paste(Image& dst, const Image& src, int dx, int dy) {
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      Colour c = src.get(x, y);
      if (c != kClear) dst.set(dx + x, dy + y, c);
    }
}

Image crop(const Image& src, int x0, int y0, int w, int h) {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.set(x, y, src.get(x0 + x, y0 + y));
  return out;
}

Image mirror_x(const Image& src) {
  Image out(src.width, src.height);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) out.set(src.width - 1 - x, y, src.get(x, y));
  return out;
}

Image rotate_quarter(const Image& src, int turns) {
  Image cur = src;
  // Brings any turn count into 0..3, negative ones too: -1 gives (-1 + 4) % 4 = 3 quarter turns.
  for (int t = 0; t < ((turns % 4) + 4) % 4; ++t) {
    Image next(cur.height, cur.width);
    // The top-left pixel (0, 0) lands at (height - 1, 0), the top-right corner, which makes the
    // turn clockwise.
    for (int y = 0; y < cur.height; ++y)
      for (int x = 0; x < cur.width; ++x) next.set(cur.height - 1 - y, x, cur.get(x, y));
    cur = next;
  }
  return cur;
}

void fill_clear(Image& img, Colour c) {
  for (auto& p : img.pixels)
    if (p == kClear) p = c;
}

}  // namespace artgen

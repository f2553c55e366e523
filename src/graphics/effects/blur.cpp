// Blur: every sprite pixel becomes the box average of the size x size block of the source below
// and right of it, the block kept inside the clipped region.
#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

namespace {

// Start and end of the block of `size` from `at` in a region `length` long: a block that would
// pass the end is moved back to end there, and one longer than the region covers all of it.
struct Span {
  int begin, end;
};
Span block(int at, int size, int length) {
  const long long end = static_cast<long long>(at) + size;
  const long long begin =
      std::max<long long>(end > length ? length - static_cast<long long>(size) : at, 0);
  return {static_cast<int>(begin), static_cast<int>(std::min<long long>(begin + size, length))};
}

}  // namespace

int Blur(int x, int y, int size, int object, int sx1, int sy1, int sx2, int sy2) {
  // A block of no pixels has no average.
  if (size < 1) return 1;
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    for (int j = 0; j < rows.h; ++j) {
      const Span by = block(j, size, rows.h);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (rows.src_row(j)[i] == 0) continue;
        const Span bx = block(i, size, rows.w);
        // Transparent pixels of the block count as black.
        unsigned sum[3] = {0, 0, 0};
        for (int v = by.begin; v < by.end; ++v) {
          const P* s = rows.src_row(v);
          for (int u = bx.begin; u < bx.end; ++u) {
            const Components c = ch.split(s[u]);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
          }
        }
        const unsigned n = static_cast<unsigned>((by.end - by.begin) * (bx.end - bx.begin));
        d[i] =
            static_cast<P>(ch.put(0, sum[0] / n) | ch.put(1, sum[1] / n) | ch.put(2, sum[2] / n));
      }
    }
  });
}

}  // namespace kuDraw

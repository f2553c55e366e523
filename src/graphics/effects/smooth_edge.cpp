// SmoothEdge: the sprite's outline pixels averaged with the picture just outside them.
#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

int SmoothEdge(int x, int y, int object, int sx1, int sy1, int sx2, int sy2) {
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (s[i] == 0) continue;
        Components c = ch.split(s[i]);
        unsigned sum[3] = {c.r, c.g, c.b};
        unsigned count = 1;
        // A neighbour inside the region that is transparent in the source lets the destination
        // under it into the average; those destination pixels are never written by this call.
        auto take = [&](const P* src_px, const P* dst_px) {
          if (*src_px != 0) return;
          const Components o = ch.split(*dst_px);
          sum[0] += o.r;
          sum[1] += o.g;
          sum[2] += o.b;
          ++count;
        };
        if (i > 0) take(s + i - 1, d + i - 1);
        if (i < rows.w - 1) take(s + i + 1, d + i + 1);
        if (j > 0) take(s + i - rows.src_pitch, d + i - rows.dst_pitch);
        if (j < rows.h - 1) take(s + i + rows.src_pitch, d + i + rows.dst_pitch);
        if (count == 1) {
          d[i] = s[i];
        } else {
          d[i] = static_cast<P>(ch.put(0, sum[0] / count) | ch.put(1, sum[1] / count) |
                                ch.put(2, sum[2] / count));
        }
      }
    }
  });
}

}  // namespace kuDraw

// Displace: heat haze, the object's red components pulling the back buffer's pixels up.
#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

int Displace(int x, int y, float a, int object, int sx1, int sy1, int sx2, int sy2) {
  // k = trunc(31 - a x 31) in a range where the subtraction below cannot overflow (a weight far
  // outside 0..1 only lengthens or removes the pull, which stays inside the region).
  double kd = 31.0 - static_cast<double>(a) * 31.0;
  if (!(kd == kd)) kd = 31.0;
  const int k = static_cast<int>(std::clamp(kd, -1048576.0, 1048576.0));
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    // Top to bottom, so every pixel read lies below the rows already moved.
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (s[i] == 0) continue;
        int v = ch.split(s[i]).r - k;
        if (v < 1) v = 0;
        if (v >= rows.h - j) v = 0;
        d[i] = d[i + v * rows.dst_pitch];
      }
    }
  });
}

}  // namespace kuDraw

// Glow: every sprite pixel throws light rays up to 31 pixels long in the chosen directions, fading
// one level a pixel and flickering by a step of the random table.
#include "graphics/blit.h"
#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

namespace {

// Direction bits in the order they are drawn, with the ray's offset at step t: dx = sx * t,
// dy = sy * (t + 1).
struct Ray {
  std::uint16_t bit;
  int sx, sy;
};
constexpr Ray kRays[8] = {
    {kGlowUp, 0, -1},       {kGlowUpLeft, -1, -1},  {kGlowUpRight, 1, -1}, {kGlowDown, 0, 1},
    {kGlowDownLeft, -1, 1}, {kGlowDownRight, 1, 1}, {kGlowLeft, -1, 0},    {kGlowRight, 1, 0},
};

}  // namespace

int Glow(int x, int y, int shift_r, int shift_g, int shift_b, std::uint16_t directions, int draw,
         int object, int sx1, int sy1, std::uint16_t sx2, std::uint16_t sy2) {
  // A shift of five or more leaves nothing of a 5-bit component; beyond it a shift is undefined.
  const int shift[3] = {std::clamp(shift_r, 0, 5), std::clamp(shift_g, 0, 5),
                        std::clamp(shift_b, 0, 5)};
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    // Rays land only inside the clip rectangle and the back buffer.
    const platform::Surface& back = *BackBuffer();
    const int left = std::max(clip.left, 0), top = std::max(clip.top, 0);
    const int right = std::min(clip.right, back.width()),
              bottom = std::min(clip.bottom, back.height());
    auto add_at = [&](long long X, long long Y, const int light[3]) {
      if (X < left || X >= right || Y < top || Y >= bottom) return;
      P& p = rows.back[Y * rows.dst_pitch + X];
      const Components c = ch.split(p);
      p = static_cast<P>(ch.put(0, std::min(31, c.r + light[0])) |
                         ch.put(1, std::min(31, c.g + light[1])) |
                         ch.put(2, std::min(31, c.b + light[2])));
    };
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (s[i] == 0) continue;
        const int X = rows.area.x + i, Y = rows.area.y + j;
        if (draw) rows.dst_row(j)[i] = s[i];
        const Components c = ch.split(s[i]);
        const int n = next_glow_random();
        int light[3] = {std::max(0, (c.r >> shift[0]) - n), std::max(0, (c.g >> shift[1]) - n),
                        std::max(0, (c.b >> shift[2]) - n)};
        for (int t = 0; t <= 30; ++t) {
          for (int& v : light) v = std::max(0, v - 1);
          if (light[0] == 0 && light[1] == 0 && light[2] == 0) break;
          for (const Ray& ray : kRays) {
            if (directions & ray.bit) {
              add_at(X + static_cast<long long>(ray.sx) * t,
                     Y + static_cast<long long>(ray.sy) * (t + 1), light);
            }
          }
        }
      }
    }
  });
}

}  // namespace kuDraw

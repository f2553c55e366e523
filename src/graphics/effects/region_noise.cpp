// Noise: film grain, each pixel's (flagged) 5-bit components raised by the next random-table
// value shifted left, limited to 31.
#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

namespace {

int noise(bool add_r, bool add_g, bool add_b, int shift, int& position, int x, int y, int w,
          int h) {
  // A shift of 5 already lifts 1 and 2 past 31; a negative one counts as none.
  shift = std::clamp(shift, 0, 5);
  return RegionEffect(x, y, w, h, 0, [&](const auto& rows, const auto& ch, const Region& r) {
    using P = PixelOf<decltype(rows)>;
    for (int j = 0; j < r.h; ++j) {
      for (int i = 0; i < r.w; ++i) {
        P& p = rows.at(r.x + i, r.y + j);
        const unsigned v = static_cast<unsigned>(tables.random[position]) << shift;
        advance_region_random(position);
        const Components c = ch.split(p);
        const unsigned cr = add_r ? std::min(31u, c.r + v) : c.r;
        const unsigned cg = add_g ? std::min(31u, c.g + v) : c.g;
        const unsigned cb = add_b ? std::min(31u, c.b + v) : c.b;
        p = static_cast<P>(ch.put(0, cr) | ch.put(1, cg) | ch.put(2, cb));
      }
    }
  });
}

}  // namespace

int Noise(int shift, int x, int y, int w, int h) {
  return noise(true, true, true, shift, random_effects.noise, x, y, w, h);
}

int NoiseRGB(int add_r, int add_g, int add_b, int shift, int x, int y, int w, int h) {
  return noise(add_r != 0, add_g != 0, add_b != 0, shift, random_effects.noise_rgb, x, y, w, h);
}

}  // namespace kuDraw

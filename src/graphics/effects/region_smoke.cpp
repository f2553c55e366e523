// Smoke: a region's content rises one row a call, now and then blurred (and cooled by the fade
// flags); the random table decides which pixels blur.
#include "graphics/effects/effect_frame.h"
#include "graphics/effects/neighbour_average.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

namespace {

// Each interior pixel takes the one below it; while the run counter is below the random value at
// the position it takes the average of that pixel's neighbours instead. The pixel below's lower
// neighbour is one row under the region, so the region is cut to leave that row in the buffer.
int smoke(Fade fade, int& position, int& run, int x, int y, int w, int h) {
  return RegionEffect(x, y, w, h, 1, [&](const auto& rows, const auto& ch, const Region& r) {
    for (int j = 1; j <= r.h - 2; ++j) {
      for (int i = 1; i <= r.w - 2; ++i) {
        const int px = r.x + i, py = r.y + 1 + j;
        ++run;
        if (run < tables.random[position]) {
          rows.at(px, py - 1) = neighbour_average(rows, ch, px, py, fade);
        } else {
          rows.at(px, py - 1) = rows.at(px, py);
          run = 0;
          advance_region_random(position);
        }
      }
    }
  });
}

}  // namespace

int Smoke(int x, int y, int w, int h) {
  return smoke({}, random_effects.smoke, random_effects.smoke_run, x, y, w, h);
}

int SmokeFade(int fade_r, int fade_g, int fade_b, int x, int y, int w, int h) {
  return smoke({fade_r != 0, fade_g != 0, fade_b != 0}, random_effects.smoke_fade,
               random_effects.smoke_fade_run, x, y, w, h);
}

}  // namespace kuDraw

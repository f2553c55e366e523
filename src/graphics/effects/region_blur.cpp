// BlurArea: the interior of a region blurred in place, each pixel the average of its four
// neighbours (the left and upper ones already blurred); the fade flags lower channels a level.
#include "graphics/effects/effect_frame.h"
#include "graphics/effects/neighbour_average.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

namespace {

int blur_area(Fade fade, int x, int y, int w, int h) {
  return RegionEffect(x, y, w, h, 0, [&](const auto& rows, const auto& ch, const Region& r) {
    for (int j = 1; j <= r.h - 2; ++j) {
      for (int i = 1; i <= r.w - 2; ++i) {
        rows.at(r.x + i, r.y + j) = neighbour_average(rows, ch, r.x + i, r.y + j, fade);
      }
    }
  });
}

}  // namespace

int BlurArea(int x, int y, int w, int h) { return blur_area({}, x, y, w, h); }

int BlurAreaFade(int fade_r, int fade_g, int fade_b, int x, int y, int w, int h) {
  return blur_area({fade_r != 0, fade_g != 0, fade_b != 0}, x, y, w, h);
}

}  // namespace kuDraw

// CircleMosaic: inside a circle, square cells each take the colour of their top-left pixel.
#include <cmath>

#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

int CircleMosaic(int cx, int cy, int r, int n) {
  // A cell below one pixel covers nothing (and would never step on).
  if (n < 1) return 1;
  platform::Surface* back = BackBuffer();
  if (!back) return 0;
  // The screen's edges, and the back buffer's where it is smaller.
  const long long width = std::min(display.screen_width, back->width());
  const long long height = std::min(display.screen_height, back->height());
  // Offsets from the centre, in 64 bits: the square of the circle cut to the screen.
  const long long R = r, X = cx, Y = cy;
  const long long dx0 = std::max(-R, -X), dx1 = std::min(R, width - X);
  const long long dy0 = std::max(-R, -Y), dy1 = std::min(R, height - Y);
  platform::LockedPixels px;
  if (back->lock(&px) != platform::kOk) return 0;
  auto run = [&](auto* base) {
    using P = std::remove_pointer_t<decltype(base)>;
    const std::ptrdiff_t pitch = px.pitch / static_cast<int>(sizeof(P));
    auto at = [&](long long ox, long long oy) -> P& { return base[(Y + oy) * pitch + (X + ox)]; };
    for (long long dy = dy0; dy < dy1; dy += n) {
      for (long long dx = dx0; dx < dx1; dx += n) {
        const P colour = at(dx, dy);
        // The cell, cut to the screen's right and bottom edges.
        const long long ox1 = std::min(dx + n, width - X), oy1 = std::min(dy + n, height - Y);
        for (long long oy = dy; oy < oy1; ++oy) {
          for (long long ox = dx; ox < ox1; ++ox) {
            const double dist =
                std::sqrt(static_cast<double>(ox) * ox + static_cast<double>(oy) * oy);
            if (static_cast<long long>(dist) < R) at(ox, oy) = colour;
          }
        }
      }
    }
  };
  if (back->format().bits == 16) {
    run(reinterpret_cast<std::uint16_t*>(px.pixels));
  } else {
    run(reinterpret_cast<std::uint32_t*>(px.pixels));
  }
  back->unlock();
  return 1;
}

}  // namespace kuDraw

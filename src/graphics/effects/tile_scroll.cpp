// TileScroll: the whole screen tiled with a picture whose grid scrolls by frame time.
#include "graphics/display.h"
#include "graphics/effects/row_blit.h"
#include "graphics/effects/transform_state.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace rows;

namespace {

// The offset moved by the frame's step and brought back toward [-size, 0].
void Scroll(float& offset, float speed, Wide size) {
  offset += kuSystem::shell.frame_time * speed;
  if (offset < -size) offset += static_cast<float>(size);
  if (offset > 0) offset -= static_cast<float>(size);
}

}  // namespace

void TileScroll(float speed_x, float speed_y, int object, int sl, int st, int sr, int sb) {
  const Wide w = Wide{sr} - sl, h = Wide{sb} - st;
  // A tile without width or height would never cover the screen.
  if (w < 1 || h < 1) return;
  RowAnimations& a = transform_state.rows;
  Wide ox = 0, oy = 0;
  transform::TruncWide(a.tile_x, &ox);
  transform::TruncWide(a.tile_y, &oy);
  const Wide rows = display.screen_height / h + 2, columns = display.screen_width / w + 2;
  for (Wide n = 0; n < rows; ++n) {
    for (Wide k = 0; k < columns; ++k) {
      const Wide x = w * k + ox, y = h * n + oy;
      if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max() ||
          y < std::numeric_limits<int>::min() || y > std::numeric_limits<int>::max()) {
        continue;
      }
      Blit(static_cast<int>(x), static_cast<int>(y), object, sl, st, sr, sb);
    }
  }
  Scroll(a.tile_x, speed_x, w);
  Scroll(a.tile_y, speed_y, h);
}

}  // namespace kuDraw

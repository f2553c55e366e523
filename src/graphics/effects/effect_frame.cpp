// Clipping of the colour effects' source rectangles and regions, and their random-table state.
#include "graphics/effects/effect_frame.h"

#include "graphics/blit.h"
#include "graphics/sprites.h"

namespace kuDraw::effects {

RandomEffectState random_effects;

void ResetRandomEffects() { random_effects = RandomEffectState{}; }

bool ClipToClipRect(int x, int y, int sx1, int sy1, int sx2, int sy2, SpriteArea* out) {
  // In 64 bits, so a rectangle or position far off the screen cannot overflow.
  long long X = x, Y = y, SX = sx1, SY = sy1;
  long long w = static_cast<long long>(sx2) - sx1, h = static_cast<long long>(sy2) - sy1;
  if (X + w > clip.right) w = clip.right - X;
  if (Y + h > clip.bottom) h = clip.bottom - Y;
  if (X < clip.left) {
    w -= clip.left - X;
    SX += clip.left - X;
    X = clip.left;
  }
  if (Y < clip.top) {
    h -= clip.top - Y;
    SY += clip.top - Y;
    Y = clip.top;
  }
  if (w < 0 || h < 0) return false;
  // x and y are inside the int range again; a source corner or size beyond it is held at the
  // range's edge, which lies outside every object, so the cut to the surfaces empties the area.
  out->x = static_cast<int>(X);
  out->y = static_cast<int>(Y);
  out->sx = static_cast<int>(std::clamp<long long>(SX, INT32_MIN, INT32_MAX));
  out->sy = static_cast<int>(std::clamp<long long>(SY, INT32_MIN, INT32_MAX));
  out->w = static_cast<int>(std::min<long long>(w, INT32_MAX));
  out->h = static_cast<int>(std::min<long long>(h, INT32_MAX));
  return true;
}

void CutToSurfaces(const platform::Surface& src, const platform::Surface& dst, SpriteArea* a) {
  // Each edge in 64 bits: the destination inside the back buffer, the source inside the object;
  // a column or row is kept only when both its pixels are.
  long long left = 0, top = 0;  // columns and rows dropped at the start
  long long right = a->w, bottom = a->h;
  left = std::max({left, -static_cast<long long>(a->x), -static_cast<long long>(a->sx)});
  top = std::max({top, -static_cast<long long>(a->y), -static_cast<long long>(a->sy)});
  right = std::min({right, static_cast<long long>(dst.width()) - a->x,
                    static_cast<long long>(src.width()) - a->sx});
  bottom = std::min({bottom, static_cast<long long>(dst.height()) - a->y,
                     static_cast<long long>(src.height()) - a->sy});
  if (right <= left || bottom <= top) {
    a->w = a->h = 0;
    return;
  }
  a->x = static_cast<int>(a->x + left);
  a->sx = static_cast<int>(a->sx + left);
  a->y = static_cast<int>(a->y + top);
  a->sy = static_cast<int>(a->sy + top);
  a->w = static_cast<int>(right - left);
  a->h = static_cast<int>(bottom - top);
}

Region CutRegion(int x, int y, int w, int h, int width, int height, int rows_below) {
  long long l = std::max<long long>(x, 0), t = std::max<long long>(y, 0);
  long long r = std::min<long long>(static_cast<long long>(x) + w, width);
  long long b = std::min<long long>(static_cast<long long>(y) + h, height - rows_below);
  if (r <= l || b <= t) return {0, 0, 0, 0};
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
          static_cast<int>(b - t)};
}

namespace detail {
platform::Surface* object_surface(int object) { return ObjectSurface(object); }
}  // namespace detail

}  // namespace kuDraw::effects

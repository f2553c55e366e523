// Zoom2 and Zoom4: a region of the back buffer enlarged two or four times from its top-left
// corner, built in the Buffer sprite (object 0) and put back with the opaque blit.
#include "graphics/effects/effect_frame.h"
#include "graphics/sprites.h"
#include "ku/draw/core.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

namespace {

// Block `factor` x `factor` per region pixel; with dots only its top-left `dot` x `dot` pixels.
template <class P>
void enlarge(const platform::LockedPixels& work, const platform::LockedPixels& back,
             const Region& r, int factor, int dot) {
  const std::ptrdiff_t wp = work.pitch / static_cast<int>(sizeof(P));
  const std::ptrdiff_t bp = back.pitch / static_cast<int>(sizeof(P));
  P* out = reinterpret_cast<P*>(work.pixels);
  const P* in = reinterpret_cast<const P*>(back.pixels);
  for (int row = 0; row < r.h; ++row) {
    const P* src = in + (r.y + row) * bp + r.x;
    for (int by = 0; by < dot; ++by) {
      P* dst = out + (static_cast<std::ptrdiff_t>(row) * factor + by) * wp;
      for (int col = 0; col < r.w; ++col) {
        for (int bx = 0; bx < dot; ++bx) dst[col * factor + bx] = src[col];
      }
    }
  }
}

int zoom(int factor, int x, int y, int w, int h, int dots) {
  platform::Surface* work = ObjectSurface(kObjectBuffer);
  platform::Surface* back = BackBuffer();
  if (!work || !back) return 0;
  platform::LockedPixels wp, bp;
  if (work->lock(&wp) != platform::kOk) return 0;
  if (back->lock(&bp) != platform::kOk) {
    work->unlock();
    return 0;
  }
  // The region inside the back buffer, and no larger than the work surface can hold enlarged.
  Region r = CutRegion(x, y, w, h, back->width(), back->height(), 0);
  r.w = std::min(r.w, work->width() / factor);
  r.h = std::min(r.h, work->height() / factor);
  const bool drawn = r.w > 0 && r.h > 0 && work->format() == back->format();
  if (drawn) {
    const int dot = dots ? factor / 2 : factor;
    if (back->format().bits == 16) {
      enlarge<std::uint16_t>(wp, bp, r, factor, dot);
    } else {
      enlarge<std::uint32_t>(wp, bp, r, factor, dot);
    }
  }
  work->unlock();
  back->unlock();
  if (drawn) BlitOpaque(r.x, r.y, kObjectBuffer, 0, 0, factor * r.w, factor * r.h);
  return 1;
}

}  // namespace

int Zoom2(int x, int y, int w, int h, int dots) { return zoom(2, x, y, w, h, dots); }

int Zoom4(int x, int y, int w, int h, int dots) { return zoom(4, x, y, w, h, dots); }

}  // namespace kuDraw

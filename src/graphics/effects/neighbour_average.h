// The average of a pixel's four neighbours on 5-bit components, shared by the smoke and the area
// blur, with the optional lowering by one level of flagged channels.
#pragma once

#include "graphics/effects/effect_frame.h"

namespace kuDraw::effects {

// Which channels lose one level (when above 0) after averaging.
struct Fade {
  bool r = false, g = false, b = false;
};

template <class P, class Ch>
P neighbour_average(const BackRows<P>& rows, const Ch& ch, int x, int y, Fade fade) {
  const Components l = ch.split(rows.at(x - 1, y)), r = ch.split(rows.at(x + 1, y));
  const Components u = ch.split(rows.at(x, y - 1)), d = ch.split(rows.at(x, y + 1));
  unsigned cr = (l.r + r.r + u.r + d.r) >> 2;
  unsigned cg = (l.g + r.g + u.g + d.g) >> 2;
  unsigned cb = (l.b + r.b + u.b + d.b) >> 2;
  if (fade.r && cr > 0) --cr;
  if (fade.g && cg > 0) --cg;
  if (fade.b && cb > 0) --cb;
  return static_cast<P>(ch.put(0, cr) | ch.put(1, cg) | ch.put(2, cb));
}

}  // namespace kuDraw::effects

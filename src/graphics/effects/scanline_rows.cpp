// ScanlineBlit draws only some rows (every step-th, or at random gaps); JitterBlit shifts every
// row sideways by a random amount.
#include <cstdlib>

#include "graphics/effects/row_blit.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace rows;

void ScanlineBlit(int x, int y, int step, int object, int sl, int st, int sr, int sb) {
  const Wide rows_in_object = ObjectRows(object);
  if (step > 0) {
    // Rows st + step, st + 2 step, ...; those outside the object or the clip rectangle draw
    // nothing, so the walk starts at the first that can show.
    const RowSpan seen = VisibleRows();
    const Wide lowest = std::max<Wide>({Wide{st} + step, 0, seen.first - y + st});
    const Wide skip = (lowest - st + step - 1) / step;
    const Wide last = std::min<Wide>({sb, rows_in_object, seen.last - y + st});
    for (Wide r = st + skip * step; r < last; r += step) DrawRow(x, Wide{y} + r - st, object, sl, r, sr);
  } else if (step < 0) {
    // Random gaps of 1 .. -step rows. Every gap draws from the shared generator, so the walk
    // covers the rows as they stand; it only does not wander through rows before the object's
    // first or after its last, where nothing can show (only hostile rectangles have them).
    const Wide gap = -Wide{step};
    const Wide last = std::min<Wide>(sb, rows_in_object);
    Wide r = std::max<Wide>(st, -1) + std::rand() % gap + 1;
    while (r < last) {
      DrawRow(x, Wide{y} + r - st, object, sl, r, sr);
      r += std::rand() % gap + 1;
    }
  }
}

void JitterBlit(int x, int y, int amount, int object, int sl, int st, int sr, int sb) {
  if (amount <= 0) {
    Blit(x, y, object, sl, st, sr, sb);
    return;
  }
  // One random draw per row of the rectangle; rows outside the object cannot show and take none
  // (a rectangle inside the object has none of them).
  const Wide spread = 2 * Wide{amount};
  const Wide first = std::max<Wide>(st, 0), last = std::min<Wide>(sb, ObjectRows(object));
  for (Wide r = first; r < last; ++r) {
    const Wide shift = std::rand() % spread - amount;
    DrawRow(Wide{x} + shift, Wide{y} + r - st, object, sl, r, sr);
  }
}

}  // namespace kuDraw

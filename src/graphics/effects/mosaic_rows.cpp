// MosaicBlit: every step-th source row drawn step times, a vertical mosaic.
#include "graphics/effects/row_blit.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace rows;

void MosaicBlit(int x, int y, int step, int object, int sl, int st, int sr, int sb) {
  // A step below 1 would never move on to the next group.
  if (step < 1) return;
  const RowSpan seen = VisibleRows();
  // Groups start at st, st + step, ...; only those whose source row lies in the object and whose
  // destination rows reach the clip rectangle can show. The first such group is found by
  // arithmetic, so a rectangle far above the screen costs nothing.
  const Wide lowest = std::max<Wide>({Wide{st}, 0, seen.first - y + st - step + 1});
  const Wide skip = lowest > st ? (lowest - st + step - 1) / step : 0;
  const Wide last = std::min<Wide>({sb, ObjectRows(object), seen.last - y + st});
  for (Wide r = st + skip * step; r < last; r += step) {
    // Destination rows y + k - st for k = r .. r + step - 1, cut to the clip rectangle.
    const Wide k_first = std::max<Wide>(r, seen.first - y + st);
    const Wide k_last = std::min<Wide>(r + step, seen.last - y + st);
    for (Wide k = k_first; k < k_last; ++k) DrawRow(x, Wide{y} + k - st, object, sl, r, sr);
  }
}

}  // namespace kuDraw

// RollBlit: the rows of a picture redistributed along a rolling cosine, as if printed on a turning
// cylinder; opaque.
#include "graphics/effects/row_blit.h"
#include "graphics/effects/transform_state.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace rows;

void RollBlit(int x, int y, int forward, float speed, int object, int sl, int st, int sr, int sb) {
  const Wide height = Wide{sb} - st;
  // One row cannot roll (its cosine period H - 1 would be 0).
  if (height < 2) return;
  RowAnimations& a = transform_state.rows;
  const Wide half = height / 2;
  const RowSpan seen = VisibleRows();
  // Source rows 0 .. H - 1 from the object's top: only those inside the object can show. Row i
  // covers destination offsets from one past the previous row's end to its own end.
  const Wide rows = std::min<Wide>(height, ObjectRows(object));
  auto end_of = [&](Wide i) {
    const double angle = (static_cast<double>(a.roll_phase) + static_cast<double>(i)) * 2 *
                         std::numbers::pi / static_cast<double>(height - 1);
    Wide end = 0;
    transform::TruncWide(static_cast<double>(half) + std::cos(angle) * static_cast<double>(half),
                         &end);
    return end;
  };
  Wide start = 0;
  for (Wide i = 0; i < rows; ++i) {
    const Wide end = end_of(i);
    const Wide o_first = std::max<Wide>(start, seen.first - y);
    const Wide o_last = std::min<Wide>(end, seen.last - y - 1);
    for (Wide o = o_first; o <= o_last; ++o) DrawRow(x, Wide{y} + o, object, sl, i, sr, true);
    start = end + 1;
  }
  if (forward) {
    a.roll_phase += kuSystem::shell.frame_time * speed;
    if (a.roll_phase >= height) a.roll_phase -= static_cast<float>(height);
  } else {
    a.roll_phase -= kuSystem::shell.frame_time * speed;
    if (a.roll_phase < 0) a.roll_phase += static_cast<float>(height);
  }
}

}  // namespace kuDraw

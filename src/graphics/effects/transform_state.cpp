// Module state of the geometric and row effects and its reset.
#include "graphics/effects/transform_state.h"

namespace kuDraw {

TransformState transform_state;

void ResetTransformState() {
  transform_state.rows = RowAnimations{};
  // With no sizes no entry is read, so the 1.2 MB of entries need not be cleared.
  TunnelTable& t = transform_state.tunnel;
  t.texture_w = t.texture_h = t.width = t.height = 0;
}

}  // namespace kuDraw

// Module state of the geometric and row effects and its reset.
#include "graphics/effects/transform_state.h"

namespace kuDraw {

bool TunnelVectorsAvailable() {
  // Also called from static initialisation, before the CPU description may be filled in.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

TransformState transform_state;

void ResetTransformState() {
  transform_state.rows = RowAnimations{};
  // With no sizes no entry is read, so the 1.2 MB of entries need not be cleared.
  TunnelTable& t = transform_state.tunnel;
  t.texture_w = t.texture_h = t.width = t.height = 0;
  transform_state.tunnel_vectors = TunnelVectorsAvailable();
}

}  // namespace kuDraw

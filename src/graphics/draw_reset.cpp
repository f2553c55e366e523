// Puts every kuDraw module back to its start values, for tests of games on the engine.
#include "graphics/display.h"
#include "graphics/effects/effect_frame.h"
#include "graphics/effects/transform_state.h"
#include "graphics/packs/pack_state.h"
#include "graphics/primitives_state.h"
#include "graphics/text/text_state.h"
#include "ku/draw.h"

namespace kuDraw {

void ResetAll() {
  ResetCore();
  ResetPackState();
  ResetPresentation();
  ResetTextState();
  ResetPrimitiveState();
  effects::ResetRandomEffects();
  ResetTransformState();
}

}  // namespace kuDraw

// The graphics engine kuDraw: display, sprite objects, packs, blits, presentation, primitives,
// text and the colour, geometric, region and row effects.
#pragma once

#include "ku/draw/core.h"
#include "ku/draw/effects.h"
#include "ku/draw/packs.h"
#include "ku/draw/present.h"
#include "ku/draw/text.h"
#include "ku/draw/transform.h"

namespace kuDraw {

// Puts the display, the sprite table, packs, presentation, text, primitive and effect state back
// to their start values without releasing anything: for tests that run several scenarios in one
// process.
void ResetAll();

}  // namespace kuDraw

// The graphics engine kuDraw: display, sprite objects, packs, blits, presentation, primitives and
// text.
#pragma once

#include "ku/draw/core.h"
#include "ku/draw/packs.h"
#include "ku/draw/present.h"
#include "ku/draw/text.h"

namespace kuDraw {

// Puts the display, the sprite table, packs, presentation, text and primitive state back to their
// start values without releasing anything: for tests that run several scenarios in one process.
void ResetAll();

}  // namespace kuDraw

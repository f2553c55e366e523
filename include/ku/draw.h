// The graphics engine kuDraw: display, sprite objects, blits, presentation, primitives and text.
#pragma once

#include "ku/draw/core.h"
#include "ku/draw/present.h"
#include "ku/draw/text.h"

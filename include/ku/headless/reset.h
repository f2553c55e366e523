// One reset for tests and benchmarks: the whole engine back to its start, on the headless backend.
#pragma once

namespace kuHeadless {

// Selects the headless backend and puts every engine module back to its start values: the
// headless controls (OS, sound device, display modes, presenter), the shell, kuDraw (display,
// sprite table, presentation, text, primitives) and kuSound (device closed, table, pack path).
// A test fixture calls it first in SetUp, then sets what its tests need.
void reset_engine();

}  // namespace kuHeadless

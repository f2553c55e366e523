// The one engine reset for tests and benchmarks: every module back to its start values, in order.
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "platform/surface/surface.h"

namespace kuHeadless {

// One line per module. A new module adds its own reset here, after those it sits on.
void reset_engine() {
  // The headless backend and its controls (select puts the OS controls back).
  select();
  reset_display();
  reset_presenter();
  // The platform's surfaces: stretching blits on, as on a display that offers them.
  platform::Surface::set_stretch_supported(true);
  // The shell.
  kuSystem::ResetAllState();
  // kuDraw: display, sprite table, effect tables, presentation, text, primitives.
  kuDraw::ResetAll();
  // kuSound: the device closed, the table, the pack path and the mix format back to the start.
  kuSound::Reset();
  // kuSound: the MIDI flags, and the sequencer's song closed without a notification.
  kuSound::ResetMidi();
}

}  // namespace kuHeadless

// The debug overlays (state names, counters and hit messages the game prints over its screen):
// shown from the start, hidden and shown again by pressing F3.
#pragma once

struct Overlays {
  int shown = 1;   // 1 while the overlays are printed
  int key_f3 = 0;  // F3's key state, polled once per game frame
};
extern Overlays overlays;

void overlays_reset();
// Polls F3; each press (not a held key) flips `shown`.
void overlays_update();

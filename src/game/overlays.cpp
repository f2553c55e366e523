// F3 hides and shows the game's debug overlays, so that the world can be seen without them.
#include "game/overlays.h"

#include "ku/system.h"

Overlays overlays;

void overlays_reset() { overlays = Overlays{}; }

void overlays_update() {
  kuSystem::KeyState(kuSystem::kVkF3, &overlays.key_f3);
  if (overlays.key_f3 == kuSystem::kKeyPressed) overlays.shown = overlays.shown ? 0 : 1;
}

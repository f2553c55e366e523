// The list of scenes and the animation clock the effect scenes share.
#include "scenes.h"

#include "ku/system.h"

namespace gallery {

// Copies the scenes into one list on the first call, and keeps a single clock that moves only when
// effect_clock_keys runs, so a scene calls that once a frame.
const std::vector<Scene>& scenes() {
  static const std::vector<Scene> list = {
      kTransitionsScene, kPageScene,     kPrimitivesScene,  kTextScene,    kColourScene,
      kGeometryScene,    kRegionScene,   kRowsScene,        kPicturePackScene,
      kSoundScene,       kSoundPackScene, kStreamScene,     kMidiScene,
  };
  return list;
}

namespace {
float clock_seconds = 0;
bool paused = false;
}  // namespace

float effect_clock() { return clock_seconds; }

void effect_clock_reset() {
  clock_seconds = 0;
  paused = false;
}

void effect_clock_keys() {
  // Toggled before the clock moves, so the frame that pauses adds no time.
  if (pressed(kuSystem::kVkSpace)) paused = !paused;
  if (!paused) {
    clock_seconds += kuSystem::shell.frame_time;
  } else {
    if (pressed(kuSystem::kVkRight)) clock_seconds += 0.05f;
    // Nothing stops this at 0: Left at 0.02 gives -0.03.
    if (pressed(kuSystem::kVkLeft)) clock_seconds -= 0.05f;
  }
}

}  // namespace gallery

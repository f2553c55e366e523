// The gallery's scenes, one per file, gathered in the order of the list.
#pragma once

#include "gallery.h"

namespace gallery {

extern const Scene kTransitionsScene;
extern const Scene kPageScene;
extern const Scene kPrimitivesScene;
extern const Scene kTextScene;
extern const Scene kColourScene;
extern const Scene kGeometryScene;
extern const Scene kRegionScene;
extern const Scene kRowsScene;
extern const Scene kPicturePackScene;
extern const Scene kSoundScene;
extern const Scene kSoundPackScene;
extern const Scene kStreamScene;
extern const Scene kMidiScene;

// Time in seconds the effect scenes animate by (stops while paused with Space).
float effect_clock();
// Space pauses the animation; Left and Right then step it.
void effect_clock_keys();
// Running again from 0 (each scene opens with it).
void effect_clock_reset();

}  // namespace gallery

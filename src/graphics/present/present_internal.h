// Steps of Flip kept in their own modules: the screen effect and the page viewer overlays.
#pragma once

namespace kuDraw {

// Draws the running screen effect at its level, then moves the level one step on.
void DrawScreenEffect();
// Draws the page viewer over the back buffer and moves its background and scroll position.
void DrawPageViewer();

}  // namespace kuDraw

// Test controls of the headless display: which full-screen depths it refuses, what it was asked.
#pragma once

namespace kuHeadless {

// (The desktop's own depth is kuHeadless::set_color_depth of ku/headless/os.h.)
// Makes full-screen mode changes at this depth fail (refuse = true) or succeed again; depth 0
// stands for full screen on the desktop's own mode (the fallback when no depth is offered).
void refuse_display_depth(int bits, bool refuse);
// The last full-screen mode that was taken: width, height, depth; all 0 when in desktop mode.
// on_desktop: full screen without a mode change (the picture of width x height scaled on the
// desktop's own mode; bits 0).
struct DisplayModeRecord {
  int width = 0, height = 0, bits = 0;
  bool on_desktop = false;
};
DisplayModeRecord current_display_mode();
// Number of mode changes attempted since the last reset (refused ones included).
int display_mode_attempts();
// Back to the start: nothing refused, desktop mode, no attempts.
void reset_display();

}  // namespace kuHeadless

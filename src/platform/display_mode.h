// Full-screen display modes: take the screen at a size and depth (or be refused), give it back.
#pragma once

namespace platform {

// Switches the display to width x height at bits per pixel; false when the display refuses.
bool set_display_mode(int width, int height, int bits);
// Full screen at the desktop's own mode, the width x height picture centred at the largest
// integer scale, black around it (for a display without that mode); false when refused.
bool show_on_desktop(int width, int height);
// Puts the desktop's own mode back (nothing happens when no mode was taken).
void restore_display_mode();
// Bits per pixel of the desktop (the OS layer's answer).
int desktop_depth();

}  // namespace platform

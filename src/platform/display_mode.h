// Full-screen display modes: take the screen at a size and depth (or be refused), give it back.
#pragma once

namespace platform {

// Switches the display to width x height at bits per pixel; false when the display refuses.
bool set_display_mode(int width, int height, int bits);
// Puts the desktop's own mode back (nothing happens when no mode was taken).
void restore_display_mode();
// Bits per pixel of the desktop (the OS layer's answer).
int desktop_depth();

}  // namespace platform

// Display modes: hands each call to the backend in use.
#include "platform/display_mode.h"

#include "platform/os.h"

namespace platform {

bool set_display_mode(int width, int height, int bits) {
  return os().set_display_mode(width, height, bits);
}

bool show_on_desktop(int width, int height) { return os().show_on_desktop(width, height); }

void restore_display_mode() { os().restore_display_mode(); }

// The depth comes from the OS layer whichever backend runs.
int desktop_depth() { return os().desktop_color_depth(); }

}  // namespace platform

// Display modes: hands each call to the backend that KU_BACKEND chose.
#include "platform/display_mode.h"

#include "platform/os.h"

namespace platform {

// Both backends are declared here and picked at run time: each mode call asks backend() anew and
// goes to the headless function or its SDL twin. The refusal of a mode passes back unchanged.
bool sdl_set_display_mode(int width, int height, int bits);
void sdl_restore_display_mode();
bool headless_set_display_mode(int width, int height, int bits);
void headless_restore_display_mode();

namespace {
bool headless() { return backend() == Backend::Headless; }
}  // namespace

bool set_display_mode(int width, int height, int bits) {
  return headless() ? headless_set_display_mode(width, height, bits)
                    : sdl_set_display_mode(width, height, bits);
}

void restore_display_mode() {
  if (headless()) {
    headless_restore_display_mode();
  } else {
    sdl_restore_display_mode();
  }
}

// The depth comes from the OS layer whichever backend runs.
int desktop_depth() { return os().desktop_color_depth(); }

}  // namespace platform

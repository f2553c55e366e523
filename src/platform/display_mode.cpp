// Display modes: hands each call to the backend that KU_BACKEND chose.
#include "platform/display_mode.h"

#include <cstdlib>
#include <cstring>

namespace platform {

bool sdl_set_display_mode(int width, int height, int bits);
void sdl_restore_display_mode();
int sdl_desktop_depth();
bool headless_set_display_mode(int width, int height, int bits);
void headless_restore_display_mode();
int headless_desktop_depth();

namespace {
bool headless() {
  const char* b = std::getenv("KU_BACKEND");
  return b && std::strcmp(b, "headless") == 0;
}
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

int desktop_depth() { return headless() ? headless_desktop_depth() : sdl_desktop_depth(); }

}  // namespace platform

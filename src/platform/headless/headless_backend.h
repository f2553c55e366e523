// Pieces of the headless backend defined outside headless_os.cpp, which puts them in its record.
#pragma once

#include "platform/surface/surface.h"

namespace platform::headless {

// Presentation (headless_presenter.cpp).
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);
void wait_vertical_blank();

// Display modes (headless_display_mode.cpp).
bool set_display_mode(int width, int height, int bits);
void restore_display_mode();
bool show_on_desktop(int width, int height);

}  // namespace platform::headless

// Presentation of finished frames: upload to the window, vertical-blank wait.
#pragma once

#include "platform/surface/surface.h"

namespace platform {

// Copies src_rect of the back buffer onto dst_rect of the screen. dst_rect is in screen
// coordinates: the window's client area (its origin is where the window system put it), so a
// frame meant for the window lands in it; whatever falls outside the window is not drawn. Both
// rectangles have the same size. Answers kSurfaceLost, without presenting, while the back
// buffer is lost; kInvalidRect, without presenting, when src_rect does not lie in the back
// buffer or the two rectangles differ in size.
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);

// Blocks until the display starts its next vertical blank.
void wait_vertical_blank();

// Checks shared by every backend: the back buffer is not lost, src_rect lies inside it and
// dst_rect has its size. kOk when the frame can be presented.
Result check_presentable(const Surface& back, const Rect& src_rect, const Rect& dst_rect);

}  // namespace platform

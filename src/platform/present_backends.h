// The presenter's two backends; presenter.cpp picks one by the backend in use.
#pragma once

#include "platform/presenter.h"

namespace platform {

namespace sdl_presenter {
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);
void wait_vertical_blank();
}  // namespace sdl_presenter

namespace headless_presenter {
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect);
void wait_vertical_blank();
}  // namespace headless_presenter

// Checks shared by both backends: the back buffer is not lost, src_rect lies inside it and
// dst_rect has its size. kOk when the frame can be presented.
Result check_presentable(const Surface& back, const Rect& src_rect, const Rect& dst_rect);

}  // namespace platform

// Presentation entry points: checks shared by the backends, then the backend in use.
#include "platform/presenter.h"

#include "platform/os.h"

namespace platform {

// Loss is tested before the rectangles, so a lost buffer answers kSurfaceLost even when they are
// wrong too. Zero-sized rectangles pass, and where dst_rect lies on the screen is not checked.
Result check_presentable(const Surface& back, const Rect& src_rect, const Rect& dst_rect) {
  if (back.is_lost()) return kSurfaceLost;
  if (src_rect.left < 0 || src_rect.top < 0 || src_rect.right > back.width() ||
      src_rect.bottom > back.height() || src_rect.width() < 0 || src_rect.height() < 0) {
    return kInvalidRect;
  }
  if (dst_rect.width() != src_rect.width() || dst_rect.height() != src_rect.height()) {
    return kInvalidRect;
  }
  return kOk;
}

Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect) {
  // A refused frame goes back to the caller without reaching the backend.
  if (Result r = check_presentable(back, src_rect, dst_rect); r != kOk) return r;
  return os().present(back, src_rect, dst_rect);
}

void wait_vertical_blank() { os().wait_vertical_blank(); }

}  // namespace platform

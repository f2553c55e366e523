// Placement of the picture in the window: plain, scaled, or centred in a full-screen area.
#include "platform/view.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

constexpr int kLargestScale = 16;

// Division rounding towards minus infinity, so positions left of the picture stay left of it.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

Point View::to_game(int x, int y) const {
  return {floor_div(x - offset_x, scale), floor_div(y - offset_y, scale)};
}

Point View::to_game_inside(int x, int y) const {
  Point p = to_game(x, y);
  if (width > 0) p.x = std::clamp(p.x, 0, width - 1);
  if (height > 0) p.y = std::clamp(p.y, 0, height - 1);
  return p;
}

Rect View::to_window(const Rect& r) const {
  return {offset_x + r.left * scale, offset_y + r.top * scale, offset_x + r.right * scale,
          offset_y + r.bottom * scale};
}

View window_view(int width, int height, int scale) {
  View v;
  v.scale = std::clamp(scale, 1, kLargestScale);
  v.width = width;
  v.height = height;
  return v;
}

View fitted_view(int width, int height, int area_width, int area_height) {
  View v;
  v.width = width;
  v.height = height;
  if (width > 0 && height > 0)
    v.scale = std::clamp(std::min(area_width / width, area_height / height), 1, kLargestScale);
  v.offset_x = std::max(0, (area_width - width * v.scale) / 2);
  v.offset_y = std::max(0, (area_height - height * v.scale) / 2);
  return v;
}

int window_scale(std::string_view setting, int width, int height, int desktop_width,
                 int desktop_height) {
  if (setting == "auto") {
    if (width <= 0 || height <= 0) return 1;
    // 85 % of the desktop, in whole pixels.
    const long long room_w = desktop_width * 85LL / 100, room_h = desktop_height * 85LL / 100;
    int n = 1;
    while (n < kLargestScale && (n + 1LL) * width <= room_w && (n + 1LL) * height <= room_h) ++n;
    return n;
  }
  int n = 0;
  const char* end = setting.data() + setting.size();
  auto [rest, error] = std::from_chars(setting.data(), end, n);
  if (error != std::errc() || rest != end || n < 1 || n > kLargestScale) return 1;
  return n;
}

}  // namespace platform

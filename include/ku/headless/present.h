// Test controls of the headless presenter: the last frame, the screen it landed on, the waits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kuHeadless {

// A rectangle as the presenter was given it: left and top inclusive, right and bottom exclusive.
struct PresentRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PresentRect&) const = default;
};

// Frames presented since the last reset.
int presented_frames();
// Where the last frame came from (back-buffer pixels) and went to (screen coordinates).
PresentRect presented_source();
PresentRect presented_dest();
// Pixel (x, y) of the last frame, counted from its own top-left corner, raw in the back buffer's
// layout; 0 outside the frame or before the first present.
std::uint32_t presented_pixel(int x, int y);
// The last frame as kept: rows packed, raw in the back buffer's layout; data null and size 0 before
// the first present. Valid until the next present or reset.
struct PresentedFrame {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  int width = 0, height = 0, bytes_per_pixel = 0;
};
PresentedFrame presented_frame();
// The screen as the window system shows it, 0x00RRGGBB at screen position (x, y): the last frame
// at its place, black elsewhere and outside the desktop.
std::uint32_t screen_pixel(int x, int y);
// Vertical-blank waits since the last reset.
int vertical_blank_waits();
// No frame, no waits.
void reset_presenter();

}  // namespace kuHeadless

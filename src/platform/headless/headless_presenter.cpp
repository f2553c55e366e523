// Presentation on the headless backend: keeps a copy of the last frame and where it went.
#include <cstring>
#include <vector>

#include "ku/headless/present.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface/pixel_convert.h"
#include "platform/os.h"

namespace platform::headless {
namespace {

struct HeadlessScreen {
  std::vector<std::uint8_t> pixels;  // the last frame, rows packed, back buffer's layout
  PixelFormat format;
  Rect source, dest;
  int presented = 0;
  int vblank_waits = 0;
};

HeadlessScreen screen;

int frame_width() { return screen.source.width(); }
int frame_height() { return screen.source.height(); }

// Raw pixel (x, y) of the kept frame; 0 outside it or before the first present.
std::uint32_t frame_pixel(int x, int y) {
  if (screen.presented == 0 || x < 0 || y < 0 || x >= frame_width() || y >= frame_height()) {
    return 0;
  }
  const int bytes = screen.format.bytes_per_pixel();
  const std::uint8_t* p = screen.pixels.data() + (std::size_t(y) * frame_width() + x) * bytes;
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

}  // namespace

// One copy of the frame: the same cost as a real upload without the conversion, which the
// screen_pixel control does on demand.
Result present(const Surface& back, const Rect& src_rect, const Rect& dst_rect) {
  const int bytes = back.format().bytes_per_pixel();
  const std::size_t row = std::size_t(src_rect.width()) * bytes;
  screen.pixels.resize(row * src_rect.height());
  for (int y = 0; row > 0 && y < src_rect.height(); ++y) {
    std::memcpy(screen.pixels.data() + row * y,
                back.data() + std::ptrdiff_t(src_rect.top + y) * back.pitch() +
                    std::ptrdiff_t(src_rect.left) * bytes,
                row);
  }
  screen.format = back.format();
  screen.source = src_rect;
  screen.dest = dst_rect;
  ++screen.presented;
  return kOk;
}

void wait_vertical_blank() { ++screen.vblank_waits; }

}  // namespace platform::headless

namespace kuHeadless {

using platform::headless::screen;

int presented_frames() { return screen.presented; }

PresentRect presented_source() {
  return {screen.source.left, screen.source.top, screen.source.right, screen.source.bottom};
}

PresentRect presented_dest() {
  return {screen.dest.left, screen.dest.top, screen.dest.right, screen.dest.bottom};
}

std::uint32_t presented_pixel(int x, int y) {
  return platform::headless::frame_pixel(x, y);
}

PresentedFrame presented_frame() {
  if (screen.presented == 0) return {};
  return {screen.pixels.data(), screen.pixels.size(), platform::headless::frame_width(),
          platform::headless::frame_height(), screen.format.bytes_per_pixel()};
}

std::uint32_t screen_pixel(int x, int y) {
  platform::Size desktop = platform::os().desktop_size();
  if (x < 0 || y < 0 || x >= desktop.width || y >= desktop.height) return 0;
  int fx = x - screen.dest.left, fy = y - screen.dest.top;
  if (screen.presented == 0 || fx < 0 || fy < 0 || fx >= screen.dest.width() ||
      fy >= screen.dest.height()) {
    return 0;
  }
  std::uint32_t raw = platform::headless::frame_pixel(fx, fy);
  std::uint8_t in[4], out[4];
  std::memcpy(in, &raw, 4);
  platform::convert_pixels(in, 4, screen.format, out, 4, platform::PixelFormat::xrgb8888(), 1, 1);
  std::uint32_t v;
  std::memcpy(&v, out, 4);
  return v;
}

int vertical_blank_waits() { return screen.vblank_waits; }

void reset_presenter() { screen = {}; }

}  // namespace kuHeadless

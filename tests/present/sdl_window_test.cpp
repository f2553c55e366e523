// The SDL presenter on a real window: run by tests/window/present_pattern.sh under Xvfb, which
// checks on a screenshot that the pattern shows at the client area with its exact colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/pixels.h"
#include "platform/os.h"
#include "platform/display_mode.h"
#include "platform/presenter.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Quadrants red, green, blue and white; yellow top-left and cyan bottom-right corner pixels.
std::unique_ptr<platform::Surface> Pattern() {
  auto s = platform::Surface::create(kWidth, kHeight, platform::PixelFormat::rgb565(),
                                     platform::Placement::System);
  s->fill({0, 0, 400, 300}, 0xF800);
  s->fill({400, 0, 800, 300}, 0x07E0);
  s->fill({0, 300, 400, 600}, 0x001F);
  s->fill({400, 300, 800, 600}, 0xFFFF);
  test_support::put_pixel(*s, 0, 0, 0xFFE0);
  test_support::put_pixel(*s, 799, 599, 0x07FF);
  return s;
}

TEST(SdlWindow, PresentsThePatternAtTheClientArea) {
  const char* hold = std::getenv("KU_PRESENT_WINDOW_HOLD_MS");
  if (hold == nullptr) GTEST_SKIP() << "real-window test, run by tests/window/present_pattern.sh";
  platform::select_backend(platform::Backend::Sdl);
  std::string why;
  ASSERT_TRUE(platform::os().start(&why)) << why;
  platform::WindowDesc desc;
  desc.caption = "present pattern";
  // Centred on the desktop as the shell places its window.
  const platform::Size desk = platform::os().desktop_size();
  desc.x = (desk.width - kWidth) / 2;
  desc.y = (desk.height - kHeight) / 2;
  ASSERT_TRUE(platform::os().create_window(desc));
  // Full screen on the desktop's own mode, as when the display offers no 800 x 600 mode.
  if (std::getenv("KU_PRESENT_ON_DESKTOP")) ASSERT_TRUE(platform::show_on_desktop(kWidth, kHeight));

  auto frame = Pattern();
  int x = desc.x, y = desc.y;
  platform::Result result = platform::kOk;
  bool told = false;
  // Presents every 20 ms, draining events as the main loop does, until the hold time is over.
  for (std::uint32_t start = platform::os().clock_ms();
       platform::os().clock_ms() - start < std::uint32_t(std::atoi(hold));) {
    platform::Event e;
    while (platform::os().poll_event(&e)) {
      if (e.kind == platform::EventKind::WindowMoved) {
        x = e.x;
        y = e.y;
      }
    }
    result |= platform::present(*frame, {0, 0, kWidth, kHeight}, {x, y, x + kWidth, y + kHeight});
    // Told once the window has settled (a window manager may move it on its own first).
    if (!told && platform::os().clock_ms() - start >= 1000) {
      const platform::View& view = platform::sdl::main_view();
      std::printf("presented at %d %d scale %d offset %d %d\n", x, y, view.scale, view.offset_x,
                  view.offset_y);
      std::fflush(stdout);
      told = true;
    }
    platform::os().sleep_ms(20);
  }
  EXPECT_EQ(result, platform::kOk);
  platform::os().destroy_window();
  platform::os().stop();
  platform::select_backend(platform::Backend::Headless);
}

}  // namespace

// Full-screen display modes on the SDL backend, over SDL's display-less offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ku/headless.h"
#include "platform/display_mode.h"
#include "platform/os.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using platform::os;

class SdlDisplayMode : public testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) old_driver_ = old;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::select_backend(platform::Backend::Sdl);
    std::string error;
    if (!os().start(&error)) GTEST_SKIP() << "no offscreen video driver: " << error;
  }
  void TearDown() override {
    platform::restore_display_mode();
    os().stop();
    kuHeadless::select();
    if (old_driver_.empty()) {
      unsetenv("SDL_VIDEODRIVER");
    } else {
      setenv("SDL_VIDEODRIVER", old_driver_.c_str(), 1);
    }
  }
  std::string old_driver_;
};

TEST_F(SdlDisplayMode, TakesAnOfferedSizeAndRefusesTheRest) {
  // Without a window there is nothing to make full screen.
  EXPECT_FALSE(platform::set_display_mode(800, 600, 16));
  ASSERT_TRUE(os().create_window({"ピコポコダッシュ！", 0, 0, 800, 600, true}));
  SDL_Window* window = platform::sdl::main_window();
  ASSERT_NE(window, nullptr);
  SDL_DisplayMode offered{};
  ASSERT_EQ(SDL_GetDisplayMode(SDL_GetWindowDisplayIndex(window), 0, &offered), 0);
  // The offscreen driver offers one mode of size 0 x 0: any size.
  const bool any_size = offered.w == 0;
  const int w = any_size ? 800 : offered.w, h = any_size ? 600 : offered.h;
  if (!any_size) {
    EXPECT_FALSE(platform::set_display_mode(w + 1, h, 16));
  }
  EXPECT_FALSE(platform::set_display_mode(w, h, 8));  // no palettes here
  EXPECT_FALSE(platform::set_display_mode(0, h, 16));
  for (int bits : {16, 32}) {
    EXPECT_TRUE(platform::set_display_mode(w, h, bits)) << bits;
    platform::restore_display_mode();
  }
  EXPECT_GT(platform::desktop_depth(), 0);
  os().destroy_window();
}

}  // namespace

// The picture's place in the window: the KU_SCALE setting, the fitted full-screen view, and the
// mapping of window positions to game pixels and back.
#include <gtest/gtest.h>

#include "platform/view.h"

namespace {

using platform::Point;
using platform::Rect;

TEST(WindowScale, SettingsAndAutoFitWithin85PercentOfTheDesktop) {
  struct Case {
    const char* setting;
    int desktop_w, desktop_h, want;
  } cases[] = {
      {"", 1920, 1080, 1},     {"1", 1920, 1080, 1},    {"2", 1920, 1080, 2},
      {"16", 640, 480, 16},    {"17", 1920, 1080, 1},   {"0", 1920, 1080, 1},
      {"-2", 1920, 1080, 1},   {"2x", 1920, 1080, 1},   {"two", 1920, 1080, 1},
      // 85 % of 1080 is 918: 600 fits once. 85 % of 2160 is 1836: 3 x 600 = 1800 fits.
      {"auto", 1920, 1080, 1}, {"auto", 3840, 2160, 3}, {"auto", 2560, 1440, 2},
      // The width limits too: 85 % of 1880 is 1598, short of 2 x 800.
      {"auto", 1880, 2400, 1}, {"auto", 800, 600, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::window_scale(c.setting, 800, 600, c.desktop_w, c.desktop_h), c.want)
        << c.setting << " on " << c.desktop_w << "x" << c.desktop_h;
  }
}

TEST(FittedView, LargestIntegerScaleCentredWithBlackAround) {
  struct Case {
    int area_w, area_h, scale, offset_x, offset_y;
  } cases[] = {
      {1920, 1080, 1, 560, 240},  // 1080 / 600 < 2
      {1280, 1024, 1, 240, 212},  {3840, 2160, 3, 720, 180}, {1600, 1200, 2, 0, 0},
      {640, 480, 1, 0, 0},        // smaller than the picture: scale 1 from the corner, cut
  };
  for (const Case& c : cases) {
    const platform::View v = platform::fitted_view(800, 600, c.area_w, c.area_h);
    EXPECT_EQ(v.scale, c.scale) << c.area_w << "x" << c.area_h;
    EXPECT_EQ(v.offset_x, c.offset_x) << c.area_w << "x" << c.area_h;
    EXPECT_EQ(v.offset_y, c.offset_y) << c.area_w << "x" << c.area_h;
  }
}

TEST(View, WindowPositionsMapToGamePixelsAndBack) {
  const platform::View v = platform::fitted_view(800, 600, 3840, 2160);  // scale 3 at (720, 180)
  EXPECT_EQ(v.to_game(720, 180), (Point{0, 0}));
  EXPECT_EQ(v.to_game(722, 182), (Point{0, 0}));
  EXPECT_EQ(v.to_game(723, 183), (Point{1, 1}));
  EXPECT_EQ(v.to_game(719, 179), (Point{-1, -1}));  // left of the picture stays left of it
  EXPECT_EQ(v.to_game(720 + 2399, 180 + 1799), (Point{799, 599}));
  EXPECT_EQ(v.to_game_inside(0, 0), (Point{0, 0}));
  EXPECT_EQ(v.to_game_inside(3839, 2159), (Point{799, 599}));
  EXPECT_EQ(v.to_game_inside(1000, -5000), (Point{93, 0}));
  EXPECT_EQ(v.to_window(799, 599), (Point{720 + 2397, 180 + 1797}));
  EXPECT_EQ(v.to_window(Rect{0, 0, 800, 600}), (Rect{720, 180, 3120, 1980}));
  const platform::View plain = platform::window_view(800, 600, 1);
  EXPECT_EQ(plain.to_game(123, 456), (Point{123, 456}));
  EXPECT_EQ(plain.to_window(Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
}

}  // namespace

// Fixture for the geometric and row effects: headless display of 160 x 120 in the pixel format of
// the test's parameter, every engine state at its start, sprites whose raw pixels name their
// position, and whole-buffer comparisons against an expected picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "graphics/display.h"
#include "graphics/sprites.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"
#include "support/pixels.h"

namespace transform_test {

using test_support::get_pixel;
using test_support::put_pixel;

constexpr int kWidth = 160, kHeight = 120;
// What the back buffer holds before an effect draws; no sprite pixel has this value.
constexpr std::uint32_t kBackground = 0x0421;

// A raw pixel value naming a sprite position: never 0 (transparent) nor the background.
inline std::uint32_t Named(int x, int y) { return 0x1000u + x + 64u * y; }

struct Format {
  const char* name;  // KU_PIXEL_FORMAT
  int bytes;
};
inline const Format kFormats[] = {{"565", 2}, {"555", 2}, {"8888", 4}};
inline std::string FormatName(const testing::TestParamInfo<Format>& info) {
  return std::string("rgb") + info.param.name;
}

// Picture expected on the back buffer: the value at (x, y), or nothing for "as it was".
using Expected = std::function<std::optional<std::uint32_t>(int x, int y)>;

class Transform : public testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    setenv("KU_PIXEL_FORMAT", GetParam().name, 1);
    kuSystem::shell.full_screen = 0;
    ASSERT_EQ(kuDraw::Screen(kWidth, kHeight, 1), 1);
    kuSystem::shell.frame_time = 0;
    back().fill({0, 0, kWidth, kHeight}, kBackground);
  }
  void TearDown() override {
    kuDraw::ReleaseScreen();
    kuDraw::ResetAll();
    unsetenv("KU_PIXEL_FORMAT");
  }

  static platform::Surface& back() { return *kuDraw::BackBuffer(); }
  static platform::Surface& object(int n) { return *kuDraw::ObjectSurface(n); }
  static std::uint32_t at(int x, int y) { return get_pixel(back(), x, y); }

  // A w x h sprite whose pixel (x, y) is value(x, y); the object's key is black (pixel 0).
  static int Sprite(int w, int h, const std::function<std::uint32_t(int, int)>& value = Named) {
    const int n = kuDraw::CreateObject(w, h, 2);
    EXPECT_GE(n, 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put_pixel(object(n), x, y, value(x, y));
    return n;
  }

  // Every back-buffer pixel against the expected picture (unset: still the background).
  static testing::AssertionResult Shows(const Expected& expected) {
    return test_support::pixels_are(back(), [&](int x, int y) {
      return expected(x, y).value_or(kBackground);
    });
  }
  static bool Inside(int x, int y, int l, int t, int r, int b) {
    return x >= l && x < r && y >= t && y < b;
  }
};

}  // namespace transform_test

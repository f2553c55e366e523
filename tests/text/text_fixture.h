// Fixture for the text and primitive tests: headless backend, an 800 x 600 display with its font
// table, a program directory of our own, and helpers that read the back buffer and the sprites.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/display.h"
#include "graphics/primitives_state.h"
#include "graphics/sprites.h"
#include "graphics/text/text_state.h"
#include "ku/draw/core.h"
#include "ku/draw/text.h"
#include "ku/headless.h"
#include "ku/headless/display.h"
#include "ku/system.h"
#include "platform/dc/color.h"
#include "support/pixels.h"

namespace text_test {

class TextTest : public testing::Test {
 public:
  // pixel_format: "565", "555" or "8888".
  void open_display(const char* pixel_format = "565") {
    setenv("KU_PIXEL_FORMAT", pixel_format, 1);
    // The display set-up fills the font table as well.
    ASSERT_EQ(kuDraw::Screen(800, 600, 1), 1);
  }
  void SetUp() override {
    kuHeadless::reset_engine();
    kuHeadless::set_color_depth(16);
    kuSystem::shell.full_screen = 0;
    kuSystem::shell.screen_width = 800;
    kuSystem::shell.screen_height = 600;
    // One directory per process: ctest runs the cases of this program in parallel processes.
    dir_ = std::string(KU_BINARY_DIR) + "/test_text_program_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir_);
    kuHeadless::set_program_directory(dir_);
  }
  void TearDown() override {
    kuDraw::ResetTextState();
    kuDraw::ResetPrimitiveState();
    kuDraw::FreeFonts();
    kuDraw::ReleaseScreen();
    kuDraw::ResetCore();
    unsetenv("KU_PIXEL_FORMAT");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Dereferenced without a check, so a display must be open.
  static platform::Surface& back() { return *kuDraw::BackBuffer(); }
  static platform::Surface& object(int n) { return *kuDraw::ObjectSurface(n); }

  static std::uint32_t raw(const platform::Surface& s, int x, int y) {
    return test_support::get_pixel(s, x, y);
  }
  static void put(platform::Surface& s, int x, int y, std::uint32_t v) {
    test_support::put_pixel(s, x, y, v);
  }
  static std::uint32_t pixel_of(int colorref) {
    return platform::pixel_from_color(back().format(), static_cast<platform::ColorRef>(colorref));
  }
  static void fill(platform::Surface& s, std::uint32_t v) { s.fill({0, 0, s.width(), s.height()}, v); }

  // Pixels of the rectangle equal to v.
  static int count(const platform::Surface& s, const platform::Rect& r, std::uint32_t v) {
    int n = 0;
    // Clamped to the surface, since raw checks nothing. Right and bottom are exclusive, and a
    // rectangle wholly outside counts 0.
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.height()); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, s.width()); ++x) n += raw(s, x, y) == v;
    return n;
  }
  static int count_not(const platform::Surface& s, const platform::Rect& r, std::uint32_t v) {
    // The clamping must match that of count, or pixels off the surface would pass as different.
    // The outer max keeps an empty overlap at 0.
    int area = std::max(0, std::min(r.right, s.width()) - std::max(r.left, 0)) *
               std::max(0, std::min(r.bottom, s.height()) - std::max(r.top, 0));
    return area - count(s, r, v);
  }
  // Compares row by row through each surface's own pitch, which leaves padding bytes out. Both
  // need the same format, and b must be at least as large as a.
  static bool same_pixels(const platform::Surface& a, const platform::Surface& b) {
    for (int y = 0; y < a.height(); ++y)
      if (std::memcmp(a.data() + y * a.pitch(), b.data() + y * b.pitch(), a.width() * a.format().bytes_per_pixel()))
        return false;
    return true;
  }

  // Ends in a slash, so tests append a file name directly.
  std::string dir_;
};

}  // namespace text_test

// Fixture for the colour-effect tests: a headless 64 x 48 display in the pixel format of the test
// parameter (565, 555, 8888), with the vector row loops on or off, and helpers that build pixels
// from 5-bit components or full channels of that format.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/display.h"
#include "graphics/effects/effect_frame.h"
#include "graphics/effects/tables.h"
#include "graphics/sprites.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"
#include "platform/effect_rows.h"
#include "support/pixels.h"

namespace fx_test {

using test_support::get_pixel;
using test_support::put_pixel;

constexpr int kWidth = 64, kHeight = 48;

// Pixel format name and whether the vector row loops run.
using FxParam = std::tuple<std::string, bool>;

inline std::string param_name(const testing::TestParamInfo<FxParam>& info) {
  return "f" + std::get<0>(info.param) + (std::get<1>(info.param) ? "_vector" : "_plain");
}

class Fx : public testing::TestWithParam<FxParam> {
 protected:
  void SetUp() override { open_display(kWidth, kHeight); }
  void TearDown() override {
    kuDraw::ReleaseScreen();
    kuDraw::ResetAll();
    unsetenv("KU_PIXEL_FORMAT");
    platform::effect_rows::use_vector_rows(true);
  }

  void open_display(int w, int h) {
    kuHeadless::reset_engine();
    kuHeadless::set_color_depth(16);
    setenv("KU_PIXEL_FORMAT", format_name().c_str(), 1);
    kuSystem::shell.full_screen = 0;
    platform::effect_rows::use_vector_rows(std::get<1>(GetParam()));
    ASSERT_EQ(kuDraw::Screen(w, h, 1), 1);
  }

  std::string format_name() const { return std::get<0>(GetParam()); }
  bool is565() const { return format_name() == "565"; }
  bool is8888() const { return format_name() == "8888"; }

  // The pixel of 5-bit components r, g, b: each in the top five bits of its channel (a 6-bit
  // channel's lowest bit 0); an 8-bit channel repeats the top bits below them, as a 16-bit
  // picture widened to 8 bits shows.
  std::uint32_t c5(unsigned r, unsigned g, unsigned b) const {
    if (is8888()) {
      auto w = [](unsigned v) { return (v << 3) | (v >> 2); };
      return (w(r) << 16) | (w(g) << 8) | w(b);
    }
    if (is565()) return (r << 11) | (g << 6) | b;
    return (r << 10) | (g << 5) | b;
  }
  // Channel maximums of the format (full channels).
  unsigned max_r() const { return is8888() ? 255 : 31; }
  unsigned max_g() const { return is8888() ? 255 : is565() ? 63 : 31; }
  unsigned max_b() const { return is8888() ? 255 : 31; }
  // The pixel of full channel values.
  std::uint32_t full(unsigned r, unsigned g, unsigned b) const {
    if (is8888()) return (r << 16) | (g << 8) | b;
    if (is565()) return (r << 11) | (g << 5) | b;
    return (r << 10) | (g << 5) | b;
  }
  std::uint32_t white() const { return full(max_r(), max_g(), max_b()); }

  // A w x h object whose pixels come row by row from `pixels`.
  int sprite(int w, int h, const std::vector<std::uint32_t>& pixels) {
    const int n = kuDraw::CreateObject(w, h, 1);
    EXPECT_GE(n, 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) put_pixel(object(n), x, y, pixels[y * w + x]);
    }
    return n;
  }
  // A w x h object of one pixel value.
  int solid(int w, int h, std::uint32_t v) {
    return sprite(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), v));
  }

  static platform::Surface& back() { return *kuDraw::BackBuffer(); }
  static platform::Surface& object(int n) { return *kuDraw::ObjectSurface(n); }
  static std::uint32_t at(int x, int y) { return get_pixel(back(), x, y); }
  static void set(int x, int y, std::uint32_t v) { put_pixel(back(), x, y, v); }
  void fill_back(std::uint32_t v) {
    for (int y = 0; y < back().height(); ++y) {
      for (int x = 0; x < back().width(); ++x) set(x, y, v);
    }
  }
  // A picture where every pixel differs (and none is 0): for checks that nothing else changed.
  std::uint32_t pattern(int x, int y) const {
    return c5((x + 3 * y) % 31 + 1, (2 * x + y) % 31, (x * y) % 31);
  }
  void fill_pattern() {
    for (int y = 0; y < back().height(); ++y) {
      for (int x = 0; x < back().width(); ++x) set(x, y, pattern(x, y));
    }
  }
};

#define FX_FORMATS(suite)                                                                       \
  INSTANTIATE_TEST_SUITE_P(                                                                     \
      Formats, suite, testing::Combine(testing::Values("565", "555", "8888"), testing::Bool()), \
      fx_test::param_name)

}  // namespace fx_test

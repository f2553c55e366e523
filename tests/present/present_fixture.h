// Test fixture for presentation: headless backend, an 800 x 600 display, every state at its start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/blit.h"
#include "graphics/display.h"
#include "support/bmp24.h"
#include "support/pixels.h"
#include "graphics/sprites.h"
#include "ku/draw/core.h"
#include "ku/draw/present.h"
#include "ku/headless.h"
#include "ku/headless/present.h"
#include "ku/system.h"

namespace present_test {

constexpr int kWidth = 800, kHeight = 600;

// A readable case name as a test name: every character that is not a letter or digit becomes _.
inline std::string CaseName(const char* name) {
  std::string n = name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
}
#define PRESENT_CASE_NAME [](const auto& info) { return ::present_test::CaseName(info.param.name); }

// 24-bit bottom-up BMP files from a colour function (0xRRGGBB).
using test_support::write_bmp;

// A fresh directory for this test's files, made the program directory the loaders read from.
inline std::filesystem::path ProgramDirectoryForTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("ku_present_") + info->test_suite_name() + "_" + info->name();
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  // The process number keeps two runs of the suite at once (two checkouts, two builds) out of
  // each other's folders.
  auto dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  kuHeadless::set_program_directory(dir.string() + "/");
  return dir;
}

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    kuSystem::shell.full_screen = 0;
    kuSystem::shell.screen_width = kWidth;
    kuSystem::shell.screen_height = kHeight;
    ASSERT_EQ(kuDraw::Screen(kWidth, kHeight, 1), 1);
    kuDraw::SetWaitVBlank(0);
  }
  void TearDown() override {
    kuDraw::ReleaseScreen();
    kuDraw::ResetPresentation();
  }

  platform::Surface& back() { return *kuDraw::BackBuffer(); }
  platform::Surface& object(int n) { return *kuDraw::ObjectSurface(n); }

  // Fills a whole object (or the back buffer) with one raw pixel value.
  static void fill(platform::Surface& s, std::uint32_t pixel) {
    ASSERT_EQ(s.fill({0, 0, s.width(), s.height()}, pixel), platform::kOk);
  }
  static void fill_rect(platform::Surface& s, const platform::Rect& r, std::uint32_t pixel) {
    ASSERT_EQ(s.fill(r, pixel), platform::kOk);
  }
  static std::uint32_t pixel(const platform::Surface& s, int x, int y) {
    return test_support::get_pixel(s, x, y);
  }
};

}  // namespace present_test

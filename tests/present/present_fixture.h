// Test fixture for presentation: headless backend, an 800 x 600 display, every state at its start.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/blit.h"
#include "graphics/display.h"
#include "graphics/pixels.h"
#include "graphics/sprites.h"
#include "ku/draw/core.h"
#include "ku/draw/present.h"
#include "ku/headless.h"
#include "ku/headless_present.h"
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

// 24-bit bottom-up BMP whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
template <typename Colour>
void WriteBmp(const std::string& path, int w, int h, Colour colour) {
  const int row = (w * 3 + 3) & ~3;
  const int size = 54 + row * h;
  std::vector<unsigned char> b(size, 0);
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  put32(34, row * h);
  for (int y = 0; y < h; ++y) {
    unsigned char* p = &b[54 + (h - 1 - y) * row];
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = colour(x, y);
      p[x * 3] = c & 0xFF;
      p[x * 3 + 1] = (c >> 8) & 0xFF;
      p[x * 3 + 2] = (c >> 16) & 0xFF;
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// A fresh directory for this test's files, made the program directory the loaders read from.
inline std::filesystem::path ProgramDirectoryForTest() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("ku_present_") + info->test_suite_name() + "_" + info->name();
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(dir);
  kuHeadless::set_program_directory(dir.string() + "/");
  return dir;
}

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::select();
    kuHeadless::reset();
    kuHeadless::reset_presenter();
    kuSystem::ResetAllState();
    kuDraw::ResetPresentation();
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
    return gfx_test::get_pixel(s, x, y);
  }
};

}  // namespace present_test

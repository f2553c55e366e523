// Fixture for the kuDraw tests: headless backend, shell and graphics state reset, a program
// directory of our own for BMP fixtures, and helpers to read what was reported and drawn.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "graphics/display.h"
#include "graphics/sprites.h"
#include "ku/draw/core.h"
#include "ku/headless.h"
#include "ku/headless/display.h"
#include "ku/system.h"
#include "support/pixels.h"

namespace gfx_test {

// The pixel helpers shared with the other test programs.
using namespace test_support;

class Gfx : public testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    kuHeadless::set_color_depth(16);
    unsetenv("KU_PIXEL_FORMAT");
    kuSystem::shell.full_screen = 0;
    kuSystem::shell.screen_width = 800;
    kuSystem::shell.screen_height = 600;
    // One directory per process: ctest runs the cases of this program in parallel processes.
    dir_ = std::string(KU_BINARY_DIR) + "/test_graphics_program_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir_ + "BMP");
    kuHeadless::set_program_directory(dir_);
  }
  void TearDown() override {
    kuDraw::ReleaseScreen();
    kuDraw::ResetCore();
    unsetenv("KU_PIXEL_FORMAT");
    platform::Surface::set_stretch_supported(true);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Texts of the recorded error boxes, Shift-JIS as the program holds them.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& box : kuHeadless::message_boxes()) out.push_back(box.text_sjis);
    return out;
  }

  // A file under the program directory; name uses '/' (the engine's name may use '\').
  void write_bmp(const std::string& name, const BmpPicture& p) {
    write_file(dir_ + name, make_bmp(p));
  }

  // A 24-bit picture from 0x00RRGGBB rows.
  static BmpPicture picture(const std::vector<std::vector<std::uint32_t>>& rows) {
    BmpPicture p;
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(rows.size());
    p.bpp = 24;
    p.rows = rows;
    return p;
  }

  static platform::Surface& back() { return *kuDraw::BackBuffer(); }
  static platform::Surface& object(int n) { return *kuDraw::ObjectSurface(n); }

  std::string dir_;
};

}  // namespace gfx_test

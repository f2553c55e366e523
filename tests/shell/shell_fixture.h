// Test fixture for the shell: headless backend and every shell state back at its start values.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/text/text_state.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"
#include "support/temp_dir.h"

namespace shell_test {

// What the game hooks saw, filled by the hooks below.
struct HookLog {
  int bootstraps = 0;
  int frames = 0;
  std::vector<int> first_frame;  // the first-frame flag seen by each frame routine
  std::vector<int> left_pressed, left_dblclk, right_pressed, right_dblclk;
  void (*on_frame)() = nullptr;  // a test's own step inside the frame routine
  bool open_display = false;     // the bootstrap opens the 800 x 600 display, as a game does
};
inline HookLog hook_log;

inline void test_bootstrap() {
  ++hook_log.bootstraps;
  if (hook_log.open_display) kuDraw::Screen(800, 600, 1);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
}

inline void test_frame() {
  ++hook_log.frames;
  hook_log.first_frame.push_back(kuSystem::shell.first_frame);
  hook_log.left_pressed.push_back(kuSystem::input.left_pressed);
  hook_log.left_dblclk.push_back(kuSystem::input.left_dblclk);
  hook_log.right_pressed.push_back(kuSystem::input.right_pressed);
  hook_log.right_dblclk.push_back(kuSystem::input.right_dblclk);
  if (hook_log.on_frame) hook_log.on_frame();
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    hook_log = HookLog{};
  }

  // Start-up as the program does it, with hooks that record what they see.
  bool start() {
    char name[] = "test_shell";
    char* argv[] = {name, nullptr};
    return kuSystem::Start(1, argv, {test_bootstrap, test_frame});
  }
};

using test_support::TempDir;

}  // namespace shell_test

// State of the headless backend, shared by its OS operations and its test controls.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ku/headless/os.h"
#include "platform/os.h"
#include "platform/os_keys.h"

namespace platform::headless {

struct Joystick {
  bool connected = false;
  JoystickReading reading;
};

struct State {
  // Clock.
  std::uint32_t clock = 0;
  int spin_reads_per_ms = 64;
  int unchanged_reads = 0;
  std::vector<std::uint32_t> sleeps;
  bool fine_timer = false;

  // Input.
  std::deque<Event> events;
  std::array<bool, vk::kCount> keys{};
  // press_key and release_key report system keys by the SDL backend's rules.
  SystemKeys system_keys;
  std::array<Joystick, kJoystickCount> joysticks{};
  int joystick_rescans = 0;

  // Output.
  std::vector<kuHeadless::MessageBox> message_boxes;
  std::deque<bool> answers;
  bool default_answer = false;
  int beeps = 0;

  // Cursor, screen coordinates.
  Point cursor;
  bool cursor_visible = true;
  bool cursor_confined = false;
  Rect confinement;

  // Window and desktop.
  bool started = false;
  std::string start_failure;
  bool window = false;
  bool window_visible = false;
  bool window_minimized = false;  // minimize_window since the last raise or creation
  std::string caption;
  int window_x = 0, window_y = 0, window_width = 0, window_height = 0;
  int window_raises = 0;
  Size desktop{1024, 768};
  FrameMetrics frame;

  // Single instance.
  bool other_instance = false;
  int other_instance_raises = 0;
  bool lock_held = false;

  // System facts.
  std::uint64_t disk_free = 64ull << 30;
  std::uint64_t memory_free = 4ull << 30;
  int color_depth = 32;
  int os_version = 0;
  LocalTime time{2024, 1, 7, 0, 12, 0, 0, 0};
  std::string program_directory;
  std::string settings_directory;
  bool ime = true;
};

// The one headless state; reset() puts it back to the start values.
State& state();
void reset();

}  // namespace platform::headless

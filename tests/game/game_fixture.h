// Test fixture for game scenarios: the real shell start-up and frame loop on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bmp24.h"
#include "support/temp_dir.h"

// Runs the game through kuSystem::Start / kuSystem::RunLoopOnce with scripted keys; every part of
// the engine and the game starts from its start values.
class GameTest : public ::testing::Test {
 public:
  // Back-buffer pixel (raw value) and a COLORREF-style colour in the back buffer's format.
  static std::uint32_t pixel(int x, int y);
  static std::uint32_t pixel_of_rgb(int r, int g, int b);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Start-up (bootstrap); the first frame has not run yet.
  void start();
  // Start-up and the first frame.
  void start_and_first_frame();
  // Runs n frame steps; fails the test if the loop ends.
  void frames(int n);
  // Runs frame steps until pred() holds or `limit` steps have run; returns the steps run.
  template <typename Pred>
  int frames_until(Pred pred, int limit) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (pred()) return n;
    }
    return -1;
  }

  // Key-down state of a virtual key, as the game's key polls read it.
  void hold(int vk);
  void release(int vk);


  // Picture set for the program directory: pictures of the right sizes in plain colours.
  static void write_fixture_pictures(const std::filesystem::path& dir, const std::string& skip = "");

  bool started_ = false;
};

// A directory of its own for one test, removed afterwards.
using test_support::TempDir;

// Makes `dir` the working directory for the scope.
class WorkingDir {
 public:
  explicit WorkingDir(const std::filesystem::path& dir);
  ~WorkingDir();

 private:
  std::filesystem::path old_;
};

// Writes a 24-bit BMP of w x h from a colour function (r, g, b packed as 0xRRGGBB).
using test_support::write_bmp;

// Fixture picture colours (0xRRGGBB).
inline constexpr std::uint32_t kFramePictureColour = 0x8f563b;
inline constexpr std::uint32_t kPrincessColour = 0xd77bba;
inline constexpr std::uint32_t kFieldColour = 0xfbf236;
inline constexpr std::uint32_t kShieldColour = 0x5b6ee1;
inline constexpr std::uint32_t kChipColour = 0x6abe30;
inline constexpr std::uint32_t kOtherChipColour = 0x306082;

// Puts companion i so that its centre lies (dx, dy) from the player's centre.
void place_companion_near_player(int i, float dx, float dy);

// Test fixture for ku-gallery scenarios: the real start-up and frame loop on the headless backend,
// reading the gallery's data from the build directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Start-up (the gallery's bootstrap) and its first frame: the scene list.
  void start();
  // Runs n frame steps; fails the test if the loop ends.
  void frames(int n);
  // Holds a key for three frames, then lets it go for one (the gallery reads held keys).
  void tap(int vk);
  // From the list: the cursor to scene `index`, Enter, and frames until it shows (or fails).
  void open_scene(int index);
  // Escape and frames until the list shows.
  void back_to_list();
  // The mixed output of the next `ms` milliseconds: its largest magnitude.
  float audio_peak(int ms);
  // A digest of the presented frame (a grid of pixels), to tell frames apart.
  std::uint64_t frame_digest();
  // The presented screen's colour at (x, y), 0x00RRGGBB.
  std::uint32_t screen(int x, int y);

  bool started_ = false;
};

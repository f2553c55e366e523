// Test fixture for the sound engine: headless device, a program directory of WAV files, samples.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "sound/sound_state.h"
#include "support/temp_dir.h"
#include "wav_writer.h"

namespace sound_test {

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rendered stereo split into its sides.
struct Stereo {
  std::vector<float> left, right;
  size_t size() const { return left.size(); }
};
inline Stereo split(const std::vector<float>& interleaved) {
  Stereo s;
  for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
    s.left.push_back(interleaved[i]);
    s.right.push_back(interleaved[i + 1]);
  }
  return s;
}
inline Stereo render_frames(int frames) { return split(kuHeadless::render_audio_frames(frames)); }

inline float peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0.0f;
  for (size_t i = from; i < v.size() && i < to; ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

// Gain of a level in hundredths of a decibel, worked out on its own: 10^(v / 2000).
inline double gain_of(int hundredths) { return std::pow(10.0, hundredths / 2000.0); }

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    dir_ = temp_.path();
    kuHeadless::set_program_directory(temp_.dir());
  }
  // The device closes before the program directory goes.
  void TearDown() override { kuSound::Reset(); }

  // Opens the headless device at `rate` and sets the table's start state, as the display set-up
  // does.
  void start(int rate = 48000) {
    kuHeadless::set_audio_rate(rate);
    ASSERT_EQ(kuSound::Init(), 1);
    kuSound::ClearTable();
  }

  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    write_file(dir_ / name, bytes);
  }

  // The last error box's text (Shift-JIS, as the literals of the tests), or "" when none was shown.
  static std::string last_error() {
    const auto& boxes = kuHeadless::message_boxes();
    return boxes.empty() ? std::string() : boxes.back().text_sjis;
  }

  test_support::TempDir temp_;
  std::filesystem::path dir_;
};

}  // namespace sound_test

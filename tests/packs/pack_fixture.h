// Fixture for the picture-pack tests: the graphics fixture with the pack state reset, a working
// directory of its own (for DEBUG.TXT), and builders of pack bytes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/gfx_fixture.h"
#include "graphics/packs/pack_state.h"
#include "ku/draw.h"

namespace pack_test {

using Bytes = std::vector<std::uint8_t>;

// One entry as the pack layout stores it: width, height, name with its zero, 16-bit pixels.
inline Bytes entry(unsigned width, unsigned height, const std::string& name,
                   const std::vector<std::uint16_t>& pixels) {
  Bytes b(4 + name.size() + 1 + 2 * pixels.size());
  const auto set16 = [&b](std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  };
  set16(0, width);
  set16(2, height);
  for (std::size_t i = 0; i < name.size(); ++i) b[4 + i] = static_cast<std::uint8_t>(name[i]);
  const std::size_t pixels_at = 4 + name.size() + 1;
  for (std::size_t i = 0; i < pixels.size(); ++i) set16(pixels_at + 2 * i, pixels[i]);
  return b;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class Packs : public gfx_test::Gfx {
 protected:
  void SetUp() override {
    Gfx::SetUp();
    kuDraw::ResetPackState();
    // DEBUG.TXT goes to the working directory: one of our own, as cases run in parallel.
    char* here = getcwd(nullptr, 0);
    old_cwd_ = here;
    std::free(here);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    kuDraw::ResetPackState();
    if (!old_cwd_.empty()) {
      EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
    }
    Gfx::TearDown();
  }

  // A display of the given KU_PIXEL_FORMAT ("565", "555", "8888") on a desktop of `depth` bits.
  void screen(const char* format, int depth = 32) {
    setenv("KU_PIXEL_FORMAT", format, 1);
    kuHeadless::set_color_depth(depth);
    ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
    kuHeadless::clear_message_boxes();
  }

  void write_pack(const std::string& name, const Bytes& bytes) {
    gfx_test::write_file(dir_ + name, bytes);
  }

  // Records 4..511 that are claimed (loaded, created, or left claimed by a failed load).
  static int claimed_records() {
    int n = 0;
    for (int i = kuDraw::kFirstLoadable; i < kuDraw::kObjectCount; ++i)
      if (kuDraw::sprites.records[i].name[0] != '\0') ++n;
    return n;
  }

  std::string debug_log() const {
    const Bytes b = read_bytes(dir_ + "DEBUG.TXT");
    return {b.begin(), b.end()};
  }

  std::string old_cwd_;
};

}  // namespace pack_test

// The game as built (its generated pictures and world map) over a scripted run of 3,000 frame
// steps: every presented frame must match, byte for byte, the run recorded in
// presented_frames.txt. Work on drawing, blitting, loading or presenting must not change one
// presented pixel; a change that is meant to change the picture (new art, game behaviour)
// re-records the list:
//
//   KU_RECORD_FRAMES=1 ./test_game --gtest_filter='PresentedFrames.*'
//
// run in the build directory, writes tests/game/presented_frames.txt in the source tree.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/world.h"
#include "game_fixture.h"
#include "ku/headless.h"
#include "ku/system.h"

namespace {

using PresentedFrames = GameTest;

constexpr int kSteps = 3000;
constexpr int kFramesPerLine = 100;

const std::string kListPath = std::string(KU_SOURCE_DIR) + "/tests/game/presented_frames.txt";

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// FNV-1a over the bytes, continuing from `h`.
std::uint64_t fnv1a(std::uint64_t h, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
  return h;
}

std::uint64_t fnv1a_value(std::uint64_t h, std::uint64_t v) {
  std::uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return fnv1a(h, b, 8);
}

// Checksum of the last presented frame: its size and layout, then its bytes.
std::uint64_t frame_checksum() {
  const kuHeadless::PresentedFrame f = kuHeadless::presented_frame();
  std::uint64_t h = kFnvBasis;
  h = fnv1a_value(h, static_cast<std::uint64_t>(f.width));
  h = fnv1a_value(h, static_cast<std::uint64_t>(f.height));
  h = fnv1a_value(h, static_cast<std::uint64_t>(f.bytes_per_pixel));
  return fnv1a(h, f.data, f.size);
}

// Keys held at step n: a walk through the rooms (right, down, left, up and diagonals, 240 steps
// each) with C and V tapped on their own beats, so companions are sent off, gathered and spread.
void keys_for_step(int n, bool down[256]) {
  struct Leg {
    bool up, down, left, right;
  };
  static constexpr Leg kLegs[] = {
      {false, false, false, true}, {false, true, false, true}, {false, true, false, false},
      {false, false, true, false}, {true, false, true, false}, {true, false, false, false},
      {false, false, false, true}, {false, true, false, false}, {true, false, false, true},
      {false, false, true, false}, {false, true, true, false},  {true, false, false, false},
      {false, false, false, false}};
  const Leg& leg = kLegs[(n / 240) % (sizeof kLegs / sizeof kLegs[0])];
  for (int k = 0; k < 256; ++k) down[k] = false;
  down[kuSystem::kVkUp] = leg.up;
  down[kuSystem::kVkDown] = leg.down;
  down[kuSystem::kVkLeft] = leg.left;
  down[kuSystem::kVkRight] = leg.right;
  down['C'] = n % 90 >= 30 && n % 90 < 36;
  down['V'] = n % 150 >= 100 && n % 150 < 130;
}

std::vector<std::string> read_list(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

TEST_F(PresentedFrames, ThreeThousandStepsOfTheBuiltGamePresentTheRecordedFrames) {
  // The game reads its pictures beside the program and its map in the working directory: both
  // are the build directory's, as the art tool wrote them.
  const std::string built = KU_BINARY_DIR;
  kuHeadless::set_program_directory(built + "/");
  WorkingDir cwd(built);
  start();

  std::vector<std::string> lines;
  std::uint64_t block = kFnvBasis;
  int in_block = 0, presented = 0, room_changes = 0;
  int previous_dir = kRoomNone;
  bool held[256] = {};
  for (int n = 0; n < kSteps; ++n) {
    bool want[256];
    keys_for_step(n, want);
    for (int k = 0; k < 256; ++k) {
      if (want[k] != held[k]) {
        kuHeadless::set_key(k, want[k]);
        held[k] = want[k];
      }
    }
    const int before = kuHeadless::presented_frames();
    frames(1);
    if (HasFatalFailure()) return;
    if (world.room_dir != kRoomNone && previous_dir == kRoomNone) ++room_changes;
    previous_dir = world.room_dir;
    if (kuHeadless::presented_frames() == before) continue;
    block = fnv1a_value(block, frame_checksum());
    ++presented;
    if (++in_block == kFramesPerLine) {
      std::ostringstream line;
      line << std::hex << block;
      lines.push_back(line.str());
      block = kFnvBasis;
      in_block = 0;
    }
  }
  if (in_block > 0) {
    std::ostringstream line;
    line << std::hex << block;
    lines.push_back(line.str());
  }
  ASSERT_TRUE(kuHeadless::message_boxes().empty()) << "the game's files are missing from " << built;
  // The script walks through rooms, so the run covers scrolling from one room to the next.
  EXPECT_GE(room_changes, 2);
  EXPECT_EQ(presented, kSteps);

  if (std::getenv("KU_RECORD_FRAMES") != nullptr) {
    std::ofstream out(kListPath);
    out << "# FNV-1a 64 of every presented frame (width, height, bytes per pixel, bytes), folded\n"
           "# into one FNV-1a per " << kFramesPerLine << " frames; written by presented_frames_test.cpp\n";
    for (const std::string& l : lines) out << l << "\n";
    GTEST_SKIP() << "recorded " << lines.size() << " lines to " << kListPath;
  }

  const std::vector<std::string> expected = read_list(kListPath);
  ASSERT_EQ(expected.size(), lines.size()) << kListPath;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], expected[i]) << "frames " << i * kFramesPerLine << " to "
                                     << (i + 1) * kFramesPerLine - 1 << " differ";
  }
}

}  // namespace

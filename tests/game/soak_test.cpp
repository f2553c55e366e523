// Soak: the game with its own pictures and map, 216,000 frame steps of random keys on the headless
// backend (an hour of play at 60 frames a second): resident memory stays flat, every room change
// that starts also finishes, and no error box opens.
#include <unistd.h>

#include <cstdio>
#include <random>
#include <vector>

#include "game/world.h"
#include "game_fixture.h"
#include "ku/headless.h"
#include "ku/system.h"

namespace {

// Resident memory of this process in bytes.
long resident_bytes() {
  long pages_total = 0, pages_resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  const int got = std::fscanf(f, "%ld %ld", &pages_total, &pages_resident);
  std::fclose(f);
  return got == 2 ? pages_resident * sysconf(_SC_PAGESIZE) : -1;
}

using Soak = GameTest;

TEST_F(Soak, AnHourOfRandomKeysRunsFlatAndFinishesEveryRoomChange) {
  // The pictures and map the build drew for the game, read the way the installed game reads them.
  kuHeadless::set_program_directory(std::string(KU_BINARY_DIR) + "/");
  WorkingDir in(KU_BINARY_DIR);
  start_and_first_frame();
  ASSERT_TRUE(world.map_loaded);
  ASSERT_TRUE(kuHeadless::message_boxes().empty());

  constexpr int kSteps = 216000, kSampleEvery = 10000;
  std::mt19937 random(2024);
  const int keys[] = {kuSystem::kVkUp, kuSystem::kVkDown, kuSystem::kVkLeft, kuSystem::kVkRight,
                      'C', 'V', 'Z', 'X', ' '};
  constexpr int kKeys = sizeof keys / sizeof keys[0];
  bool down[kKeys] = {};
  int started = 0, finished = 0;
  int previous_dir = world.room_dir;
  std::vector<long> samples;
  const auto count_room_changes = [&] {
    if (previous_dir == kRoomNone && world.room_dir != kRoomNone) ++started;
    if (previous_dir != kRoomNone && world.room_dir == kRoomNone) ++finished;
    previous_dir = world.room_dir;
  };
  for (int step = 1; step <= kSteps; ++step) {
    if (random() % 8 == 0) {
      const int k = static_cast<int>(random() % kKeys);
      down[k] = !down[k];
      down[k] ? hold(keys[k]) : release(keys[k]);
    }
    ASSERT_TRUE(kuSystem::RunLoopOnce()) << "loop ended at step " << step;
    count_room_changes();
    if (step % kSampleEvery == 0) samples.push_back(resident_bytes());
  }
  // Let go of every key; a room change under way finishes within a few seconds of game time.
  for (int k = 0; k < kKeys; ++k) release(keys[k]);
  for (int n = 0; n < 600 && world.room_dir != kRoomNone; ++n) {
    ASSERT_TRUE(kuSystem::RunLoopOnce());
    count_room_changes();
  }

  EXPECT_GT(started, 20);
  EXPECT_EQ(finished, started);
  EXPECT_EQ(world.room_dir, kRoomNone);
  EXPECT_EQ(world.room_scroll, 0);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
  // The first sample is taken after 10,000 steps, when every cache has been filled once.
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(kSteps / kSampleEvery));
  ASSERT_GT(samples.front(), 0);
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_LT(samples[i] - samples.front(), 1L << 20)
        << "after " << (i + 1) * kSampleEvery << " steps: " << samples[i] << " bytes resident, "
        << samples.front() << " after " << kSampleEvery;
  }
}

}  // namespace

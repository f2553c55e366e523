// A long run of random key presses: every state, slot, frame and room stays in its range.
#include <random>

#include "game/archer_shield.h"
#include "game/arrows.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/world.h"
#include "game_fixture.h"
#include "ku/headless.h"
#include "ku/system.h"

namespace {

using RandomPlay = GameTest;

// Exactly these five constants pass, so a value between or beyond them fails. The archer and the
// shield enemy are held to a narrower set below: for them chasing is refused as well.
bool enemy_state_known(int state) {
  return state == kEnemyAbsent || state == kEnemyNormal || state == kEnemyChasing ||
         state == kEnemyShocked || state == kEnemyDefeated;
}

// Follows the room changes of a run: each one ends within two seconds of game time (half a second
// or less of gathering, the scroll's second, a frame or two on either side), plus the 0.6 s of a
// knock for every companion soldier A knocks down on the way.
struct RoomChangeWatch {
  int changes = 0;
  int frames_in_change = 0;
  int allowed = 0;
  bool knocked[3] = {};

  void after_frame() {
    if (world.room_dir == kRoomNone) {
      frames_in_change = 0;
      return;
    }
    if (frames_in_change == 0) {
      ++changes;
      allowed = 120;
      for (bool& k : knocked) k = false;
    }
    ++frames_in_change;
    for (int i = 0; i < 3; ++i) {
      if (companions.companion[i].knock_stage < 2 && !knocked[i]) {
        knocked[i] = true;
        allowed += 36;
      }
    }
    ASSERT_LE(frames_in_change, allowed) << "room change " << changes << " does not end";
  }
};

// Room changes, launches, knocks, shocks and defeats all happen on the way; the sanitizer build
// checks that no table is read outside its rows on any of them.
TEST_F(RandomPlay, TenThousandFramesOfRandomKeysKeepEveryValueInItsRange) {
  TempDir dir;
  write_fixture_pictures(dir.path());
  kuHeadless::set_program_directory(dir.path().string() + "/");
  start_and_first_frame();
  std::mt19937 random(7);
  const int keys[] = {kuSystem::kVkUp, kuSystem::kVkDown, kuSystem::kVkLeft, kuSystem::kVkRight,
                      'C', 'V'};
  bool down[6] = {};
  int launches = 0, knocks = 0, shocks = 0, defeats = 0;
  RoomChangeWatch watch;
  for (int n = 0; n < 10000; ++n) {
    if (random() % 20 == 0) {
      const int k = static_cast<int>(random() % 6);
      down[k] = !down[k];
      if (down[k]) {
        hold(keys[k]);
      } else {
        release(keys[k]);
      }
    }
    frames(1);
    SCOPED_TRACE(n);
    ASSERT_NO_FATAL_FAILURE(watch.after_frame());
    ASSERT_TRUE(world.room_col >= 0 && world.room_col < kRooms);
    ASSERT_TRUE(world.room_row >= 0 && world.room_row < kRooms);
    for (int i = 0; i < 3; ++i) {
      const int state = companions.companion_state[i];
      const int slot = companions.companion_slot[i];
      ASSERT_TRUE(state >= kFollowing && state <= kSpreading) << i;
      ASSERT_TRUE(slot >= -1 && slot <= 3) << i;
      if (state == kFollowing || state >= kGathering) {
        ASSERT_GE(slot, 0) << i << " in " << state;
      }
      const Companion& c = companions.companion[i];
      ASSERT_TRUE(c.frame_col >= 0 && c.frame_col <= 8) << i;
      ASSERT_TRUE(c.frame_row >= 0 && c.frame_row <= 5) << i;
      launches += state == kFlying;
      knocks += c.knock_stage < 2;
    }
    for (const SoldierEnemy* s : {&enemies.soldier_a, &enemies.soldier_b}) {
      ASSERT_TRUE(enemy_state_known(s->state));
      ASSERT_TRUE(s->frame >= 0 && s->frame <= 7);
      ASSERT_TRUE(s->facing >= 0 && s->facing <= 4);
      shocks += s->state == kEnemyShocked;
      defeats += s->state == kEnemyDefeated;
    }
    const ArcherEnemy& a = archer_shield.archer;
    const ShieldEnemy& sh = archer_shield.shield;
    ASSERT_TRUE(enemy_state_known(a.state) && a.state != kEnemyChasing);
    ASSERT_TRUE(enemy_state_known(sh.state) && sh.state != kEnemyChasing);
    ASSERT_TRUE(a.frame >= 0 && a.frame <= 4 && a.facing >= 0 && a.facing <= 4);
    ASSERT_TRUE(sh.frame >= 0 && sh.frame <= 1 && (sh.facing == 0 || sh.facing == 4));
    ASSERT_TRUE(arrows.arrow_frame >= 0 && arrows.arrow_frame <= 3);
  }
  EXPECT_GT(watch.changes, 0);
  EXPECT_GT(launches, 0);
  EXPECT_GT(knocks, 0);
  EXPECT_GT(shocks, 0);
  EXPECT_GT(defeats, 0);
}

// Long walks in straight lines across many rooms, launching companions on the way so that some
// are left waiting far behind when the princess crosses an edge.
TEST_F(RandomPlay, LongWalksAcrossRoomsEndEveryRoomChange) {
  TempDir dir;
  write_fixture_pictures(dir.path());
  kuHeadless::set_program_directory(dir.path().string() + "/");
  start_and_first_frame();
  std::mt19937 random(3);
  const int arrows[4] = {kuSystem::kVkUp, kuSystem::kVkDown, kuSystem::kVkLeft, kuSystem::kVkRight};
  RoomChangeWatch watch;
  int walk_left = 0;
  for (int n = 0; n < 30000; ++n) {
    if (walk_left-- <= 0) {
      // A new leg of 5 to 20 s: one arrow key, half the time with a sideways one.
      for (int k : arrows) release(k);
      const int a = static_cast<int>(random() % 4);
      hold(arrows[a]);
      if (random() % 2 == 0) hold(arrows[a < 2 ? 2 + random() % 2 : random() % 2]);
      walk_left = 300 + static_cast<int>(random() % 900);
    }
    if (random() % 40 == 0) {
      hold('C');
    } else {
      release('C');
    }
    if (random() % 400 == 0) {
      hold('V');
    } else {
      release('V');
    }
    frames(1);
    SCOPED_TRACE(n);
    ASSERT_NO_FATAL_FAILURE(watch.after_frame());
  }
  EXPECT_GE(watch.changes, 20);
}

}  // namespace

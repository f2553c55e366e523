// Scenarios of contacts: blocking, hits on defeated enemies, defeat inside a shock field.
#include <cmath>

#include "game/archer_shield.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/hits.h"
#include "game/player.h"
#include "game/world.h"
#include "game_fixture.h"
#include "ku/system.h"

namespace {

TEST(EnemyBlocks, WithinThirtyNinePixelsOfTheNextCentreWhateverTheEnemyState) {
  struct Case {
    float distance;   // from the companion's next centre to the shield enemy's centre
    int companion_state;
    int enemy_state;
    int blocks;
  } cases[] = {
      {38.9f, kFollowing, kEnemyNormal, 1}, {39.0f, kFollowing, kEnemyNormal, 0},
      {20.0f, kAbsent, kEnemyNormal, 0},    {20.0f, kFlying, kEnemyNormal, 1},
      {20.0f, kResting, kEnemyAbsent, 1},   {20.0f, kResting, kEnemyDefeated, 1},
  };
  for (const Case& c : cases) {
    companions_reset();
    enemies_reset();
    archer_shield_reset();
    enemies.enemy_x[kShield - 1] = 340;
    enemies.enemy_y[kShield - 1] = 310;
    archer_shield.shield.state = c.enemy_state;
    companions.companion_state[0] = c.companion_state;
    // Next centre straight left of the enemy's centre (364, 334).
    const float nx = 364.0f - c.distance - 28.0f, ny = 334.0f - 28.0f;
    EXPECT_EQ(enemy_blocks(kShield, nx, ny, 0), c.blocks) << c.distance;
  }
  companions_reset();
  enemies_reset();
  archer_shield_reset();
}

// Only a flying companion hits: resting, following, waiting, landed, gathering, riding or
// spreading on top of an enemy defeats nothing and lands nothing.
TEST(CompanionHitTest, OnlyAFlyingCompanionHitsAnEnemy) {
  for (int state = kFollowing; state <= kSpreading; ++state) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "companion " << i << " state " << state);
      companions_reset();
      companions.companion_state[i] = state;
      // Centred on the enemy box (340, 310, 48 x 48).
      companions.companion[i].x = 364.0f - 28.0f;
      companions.companion[i].y = 334.0f - 28.0f;
      const bool hit = companion_hit_test(i, 48, 48, 340.0f, 310.0f, 0, 0);
      EXPECT_EQ(hit, state == kFlying);
      const int after = state == kFlying && i != 0 ? kLanded : state;
      EXPECT_EQ(companions.companion_state[i], after);
    }
  }
  companions_reset();
}

using Blocking = GameTest;

TEST_F(Blocking, AFollowingCompanionWaitsBehindAnEnemyUntilTheWayIsClear) {
  start_and_first_frame();
  Companion& c = companions.companion[1];
  // Centre (364, 296): between the archer (centre 364, 264) and the shield enemy (364, 334).
  c.x = 336;
  c.y = 268;
  companions.companion_state[1] = kFollowing;
  companions.companion_slot[1] = 0;
  c.follow_timer = 0.0f;
  frames(30);
  EXPECT_EQ(c.x, 336.0f);
  EXPECT_EQ(c.y, 268.0f);
  EXPECT_EQ(c.blocked, 1);
  EXPECT_EQ(companions.companion_state[1], kFollowing);
  // The enemies step aside: it walks on toward its slot above the player.
  enemies.enemy_x[kArcher - 1] = enemies.enemy_x[kShield - 1] = 600;
  frames(5);
  EXPECT_GT(c.y, 268.0f);
  EXPECT_EQ(c.blocked, 0);
}

using HitWhileDefeated = GameTest;

// Companion 0 flies through an already defeated enemy: a soldier's blink goes on (only its
// animation timer restarts), the archer's defeat starts over.
TEST_F(HitWhileDefeated, ASoldierKeepsItsBlinkTheArcherStartsAgain) {
  start_and_first_frame();
  enemies.soldier_a.state = kEnemyDefeated;
  enemies.soldier_a.defeat_timer = 1.0f;
  enemies.soldier_a.facing = 4;
  archer_shield.archer.state = kEnemyDefeated;
  archer_shield.archer.anim_timer = 1.0f;
  archer_shield.archer.facing = 4;
  // A flight that passes over both: a hit point on each enemy's centre this frame.
  for (auto [kind, i] : {std::pair{kSoldierA, 1}, {kArcher, 2}}) {
    Companion& c = companions.companion[i];
    companions.companion_state[i] = kFlying;
    c.x = enemies.enemy_x[kind - 1] + 24 - 28;
    c.y = enemies.enemy_y[kind - 1] + 24 - 28;
    c.flight_dir = 0;
    c.vx = c.vy = 0;
  }
  frames(1);
  EXPECT_EQ(enemies.soldier_a.state, kEnemyDefeated);
  EXPECT_NEAR(enemies.soldier_a.defeat_timer, 1.0f + 1.0f / 60.0f, 1e-5);
  EXPECT_EQ(enemies.soldier_a.anim_timer, 0.0f);
  EXPECT_EQ(archer_shield.archer.state, kEnemyDefeated);
  EXPECT_EQ(archer_shield.archer.anim_timer, 0.0f);
  // Companions 1 and 2 landed on what they hit.
  EXPECT_EQ(companions.companion_state[1], kLanded);
  EXPECT_EQ(companions.companion_state[2], kLanded);
}

using ShockedDefeat = GameTest;

// A soldier defeated inside a running shock field is shocked again on the next frame instead
// of vanishing, and wanders once the field is over.
TEST_F(ShockedDefeat, ADefeatedSoldierInsideAFieldIsShockedThenWandersAgain) {
  start_and_first_frame();
  SoldierEnemy& s = enemies.soldier_b;
  s.shock_active = 1;
  s.shock_time = 1.0f;
  s.shock_diameter = 250.0f;
  s.shock_x = enemies.enemy_x[kSoldierB - 1];
  s.shock_y = enemies.enemy_y[kSoldierB - 1];
  s.shock_timer = 0.2f;
  s.state = kEnemyDefeated;
  frames(1);
  EXPECT_EQ(s.state, kEnemyShocked);
  EXPECT_EQ(s.facing, 4);
  const int over = frames_until([&] { return s.shock_active == 0; }, 120);
  EXPECT_NEAR(over, 0.8 * 60, 2);
  EXPECT_EQ(s.state, kEnemyNormal);
  EXPECT_EQ(s.facing, 0);
}

using FrozenKeys = GameTest;

// While a room change runs the keys are not read: V pressed on the frame she crossed the edge
// keeps counting as newly pressed, and the held arrow moves her only with the scroll's carry.
TEST_F(FrozenKeys, DuringARoomChangeTheLastKeyStatesStay) {
  start_and_first_frame();
  player.player_x = 736.0f;
  hold(kuSystem::kVkRight);
  frames(1);  // pressed: no step yet
  hold('V');
  frames(1);  // held: she steps past 736; V is newly pressed
  ASSERT_GT(player.player_x, 736.0f);
  ASSERT_EQ(player.key_v, kuSystem::kKeyPressed);
  release('V');
  frames(1);
  ASSERT_EQ(world.room_scroll, 1);
  const float x = player.player_x;
  int n = 0;
  for (; n < 240 && world.room_scroll; ++n) {
    frames(1);
    if (!world.room_scroll) break;  // this frame ended the change and read the keys again
    EXPECT_EQ(player.key_v, kuSystem::kKeyPressed);
    EXPECT_EQ(player.key_right, kuSystem::kKeyHeld);
    if (world.player_shift_vx == 0.0f) {
      EXPECT_EQ(player.player_x, x);
    }
  }
  ASSERT_EQ(world.room_scroll, 0);
  EXPECT_NEAR(player.player_x, 0.0f, 15.0f);
  // Read again once the change is over: V is up, and she walks on to the right.
  EXPECT_EQ(player.key_v, kuSystem::kKeyReleased);
  const float after = player.player_x;
  frames(1);
  EXPECT_GT(player.player_x, after);
}

}  // namespace

// Scenarios of the enemies: wandering, chasing, soldier A's swing, defeat and the shock field.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/archer_shield.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/hits.h"
#include "game/player.h"
#include "game_fixture.h"
#include "ku/headless.h"

namespace {

constexpr int kVkC = 'C';

// Companions out of every soldier's sight, waiting in the bottom corners.
void move_companions_away() {
  const float xs[3] = {20, 80, 700};
  for (int i = 0; i < 3; ++i) {
    companions.companion[i].x = xs[i];
    companions.companion[i].y = 520;
  }
}

struct WanderCase {
  const char* name;
  int dir;
  float x, y;    // soldier A's start
  float dx, dy;  // displacement over the cycle
};

class Wander : public GameTest, public ::testing::WithParamInterface<WanderCase> {};

TEST_P(Wander, ASoldierWalksItsDirectionForTwoSecondsAtFiftyPixelsThenStands) {
  const WanderCase& c = GetParam();
  start_and_first_frame();
  move_companions_away();
  SoldierEnemy& s = enemies.soldier_a;
  enemies.enemy_x[0] = c.x;
  enemies.enemy_y[0] = c.y;
  s.wander_picked = 1;  // this cycle's direction is the case's
  s.wander_dir = c.dir;
  frames(120);
  EXPECT_NEAR(enemies.enemy_x[0] - c.x, c.dx, 1.0);
  EXPECT_NEAR(enemies.enemy_y[0] - c.y, c.dy, 1.0);
  EXPECT_EQ(s.state, kEnemyNormal);
  // The last second of the cycle it stands.
  const float x = enemies.enemy_x[0], y = enemies.enemy_y[0];
  frames(55);
  EXPECT_EQ(enemies.enemy_x[0], x);
  EXPECT_EQ(enemies.enemy_y[0], y);
  EXPECT_EQ(s.move_code, 0);
  EXPECT_EQ(s.act, kActIdle);
}

constexpr float kD = 70.710678f;
INSTANTIATE_TEST_SUITE_P(
    Directions, Wander,
    ::testing::Values(WanderCase{"right", 1, 300, 100, 100, 0}, WanderCase{"left", 2, 300, 100, -100, 0},
                      WanderCase{"up", 3, 300, 100, 0, -100}, WanderCase{"down", 4, 300, 100, 0, 100},
                      WanderCase{"down_right", 6, 300, 100, kD, kD},
                      WanderCase{"up_left", 7, 300, 120, -kD, -kD},
                      WanderCase{"up_at_the_top_bound", 3, 300, 0, 0, 0},
                      WanderCase{"up_right_past_the_right_bound", 5, 740, 100, 0, 0},
                      WanderCase{"stand", 0, 300, 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using SoldierA = GameTest;

// Soldier A chases a companion into reach, swings, and knocks it down for 0.6 s; the blinking
// that follows lasts 4 s, and no swing knocks it again until it ends.
TEST_F(SoldierA, ChasesSwingsAndKnocksACompanionOnlyOncePerBlinking) {
  start_and_first_frame();
  move_companions_away();
  Companion& c = companions.companion[0];
  c.x = 300;
  c.y = 60;
  SoldierEnemy& s = enemies.soldier_a;

  frames(2);
  EXPECT_EQ(s.state, kEnemyChasing);
  EXPECT_EQ(s.in_sight[1], 1);
  const float y0 = enemies.enemy_y[0];
  frames(10);
  EXPECT_GT(enemies.enemy_y[0], y0);  // toward the companion, below it

  std::vector<int> knocks;
  int live_swings_while_locked = 0;
  int first_knock_frames = 0;
  float knocked_x = 0, knocked_y = 0;
  for (int n = 0; n < 60 * 12; ++n) {
    const int stage_before = c.knock_stage;
    const bool locked_before = c.hit_lock != 0;
    frames(1);
    if (c.knock_stage == 0 && stage_before >= 2) {
      knocks.push_back(n);
      EXPECT_FALSE(locked_before);
      EXPECT_EQ(c.blink_timer, 4.0f);
      EXPECT_EQ(c.knock_heading, 4.0f);
      knocked_x = c.x;
      knocked_y = c.y;
    }
    if (c.knock_stage < 2) {
      if (knocks.size() == 1) ++first_knock_frames;
      EXPECT_EQ(c.x, knocked_x);
      EXPECT_EQ(c.y, knocked_y);
      EXPECT_EQ(c.frame_row, 2);  // facing the soldier above it
    }
    if (locked_before && s.act == kActAttack && (s.frame == 6 || s.frame == 7) && c.knock_stage >= 2)
      ++live_swings_while_locked;
  }
  ASSERT_GE(knocks.size(), 2u);
  EXPECT_GT(live_swings_while_locked, 0);
  // Knocked 0.6 s, then locked while blinking for 4 s: the next knock comes after both.
  EXPECT_GE(knocks[1] - knocks[0], static_cast<int>(4.6 * 60) - 2);
  EXPECT_NEAR(first_knock_frames, 0.6 * 60, 2);
}

TEST_F(SoldierA, BlinkingShowsTheCompanionOnlyOnEvenTenthsOfASecond) {
  start_and_first_frame();
  Companion& c = companions.companion[0];
  c.blink_timer = 1.0f;
  c.hit_lock = 1;
  for (int n = 0; n < 70; ++n) {
    frames(1);
    const int tenths = static_cast<int>(c.blink_timer * 10.0f);
    if (c.blink_timer > 0.0f) {
      EXPECT_EQ(c.blink_phase, tenths % 2) << n;
      EXPECT_EQ(c.hit_lock, 1);
    }
  }
  EXPECT_EQ(c.blink_phase, 0);
  EXPECT_EQ(c.hit_lock, 0);
}

using Defeat = GameTest;

// Launched into the shield enemy, companion 1 defeats it: it blinks for 2 s on row 4, vanishes
// and is back at its spawn point within 0.1 s.
TEST_F(Defeat, ADefeatedEnemyBlinksForTwoSecondsAndComesBack) {
  TempDir dir;
  write_fixture_pictures(dir.path());
  kuHeadless::set_program_directory(dir.path().string() + "/");
  start_and_first_frame();
  player.facing = 2;
  place_companion_near_player(1, 36, 0);
  frames(1);
  hold(kVkC);
  frames(1);
  release(kVkC);
  ASSERT_GT(frames_until([] { return archer_shield.shield.state == kEnemyDefeated; }, 120), 0);

  const std::uint32_t shield = pixel_of_rgb(0x5b, 0x6e, 0xe1);
  std::vector<bool> shown;
  int frames_defeated = 0;
  while (archer_shield.shield.state == kEnemyDefeated && frames_defeated < 200) {
    shown.push_back(pixel(345, 315) == shield);
    frames(1);
    ++frames_defeated;
  }
  EXPECT_NEAR(frames_defeated, 120, 3);
  ASSERT_EQ(archer_shield.shield.state, kEnemyAbsent);
  // Shown in [0, 0.5) and (1.0, 1.5), hidden otherwise.
  for (int n : {2, 20, 28, 64, 80, 88}) EXPECT_TRUE(shown[n]) << n;
  for (int n : {33, 45, 57, 93, 105, 117}) EXPECT_FALSE(shown[n]) << n;

  const int back = frames_until([] { return archer_shield.shield.state == kEnemyNormal; }, 20);
  EXPECT_GT(back, 0);
  EXPECT_LE(back, 7);
  EXPECT_EQ(enemies.enemy_x[kShield - 1], 340.0f);
  EXPECT_EQ(enemies.enemy_y[kShield - 1], 310.0f);
  frames(1);
  EXPECT_EQ(pixel(345, 315), shield);
}

struct ShockCase {
  const char* name;
  float dx, dy;  // companion 2 from the player's centre, player facing up
  bool soldier_a_defeated;
  float time, diameter;
  bool field_drawn;
};

class ShockField : public GameTest, public ::testing::WithParamInterface<ShockCase> {};

// Companion 2 lands on the shield enemy: the archer nearby is shocked for 4 s (6 s powered);
// soldier A, far away, is not, but draws the field unless it is defeated all the while.
TEST_P(ShockField, CompanionTwoLandingShocksTheEnemiesInsideTheRadius) {
  const ShockCase& sc = GetParam();
  TempDir dir;
  write_fixture_pictures(dir.path());
  kuHeadless::set_program_directory(dir.path().string() + "/");
  start_and_first_frame();
  player.facing = 2;
  place_companion_near_player(2, sc.dx, sc.dy);
  frames(1);
  hold(kVkC);
  frames(1);
  release(kVkC);
  if (sc.soldier_a_defeated) {
    // Defeated for 2 s: longer than the flight and the second companion 2 stays landed.
    enemies.soldier_a.state = kEnemyDefeated;
    enemies.soldier_a.defeat_timer = 0.0f;
  }
  ASSERT_GT(frames_until([] { return companions.companion_state[2] == kLanded; }, 120), 0);
  EXPECT_EQ(companions.companion[2].powered, sc.time > 5 ? 1 : 0);
  const float sx = companions.companion[2].x, sy = companions.companion[2].y;

  frames(1);
  ArcherEnemy& a = archer_shield.archer;
  ASSERT_EQ(a.shock_active, 1);
  EXPECT_EQ(a.shock_time, sc.time);
  EXPECT_EQ(a.shock_diameter, sc.diameter);
  EXPECT_EQ(a.shock_x, sx);
  EXPECT_EQ(a.shock_y, sy);
  EXPECT_EQ(a.state, kEnemyShocked);
  EXPECT_EQ(a.facing, 4);
  EXPECT_LT(a.target_dist, sc.diameter / 2);
  EXPECT_NE(enemies.soldier_a.state, kEnemyShocked);
  EXPECT_EQ(enemies.soldier_a.shock_active, sc.soldier_a_defeated ? 0 : 1);

  // Soldier A draws the field picture, 250 x 250 at (shock_x - 101, shock_y - 101).
  const int fx = static_cast<int>(sx) - 101 + 10, fy = static_cast<int>(sy) - 101 + 125;
  const std::uint32_t field = pixel_of_rgb(0xfb, 0xf2, 0x36);
  EXPECT_EQ(pixel(fx, fy) == field, sc.field_drawn);

  // The archer shakes sideways by 2 px every 0.5 s while shocked.
  std::vector<float> xs;
  const int lasted = frames_until(
      [&] {
        xs.push_back(enemies.enemy_x[kArcher - 1]);
        return a.shock_active == 0;
      },
      600);
  EXPECT_NEAR((lasted + 1) / 60.0, sc.time, 0.05);
  EXPECT_EQ(a.state, kEnemyNormal);
  EXPECT_EQ(a.facing, 0);
  float lo = 1e9f, hi = -1e9f;
  for (float x : xs) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_EQ(lo, 338.0f);
  EXPECT_EQ(hi, 340.0f);
  frames(1);
  EXPECT_NE(pixel(fx, fy), field);
}

INSTANTIATE_TEST_SUITE_P(
    Landings, ShockField,
    ::testing::Values(ShockCase{"ordinary", 36, -40, false, 4.0f, 250.0f, true},
                      ShockCase{"powered", 36, 0, false, 6.0f, 375.0f, true},
                      ShockCase{"soldier_a_defeated_all_along", 36, -40, true, 4.0f, 250.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The swing reaches a companion whose sprite position lies within 48 pixels, on each axis, of
// the reference point (soldier position + the row's offset - 24), and knocks it so that it faces
// the soldier.
TEST_F(SoldierA, TheSwingReachesA96By96AreaAroundItsReferencePoint) {
  struct Case {
    int facing;
    float ox, oy;  // companion position from the reference point
    bool knocked;
    float knock_heading;
  } cases[] = {
      {0, 47.5f, -47.5f, true, 4.0f}, {0, 48.0f, 0.0f, false, 0.0f}, {0, 0.0f, -48.0f, false, 0.0f},
      {1, -47.9f, 47.9f, true, 0.0f}, {1, -48.0f, 0.0f, false, 0.0f},
      {2, 0.0f, 0.0f, true, 2.0f},    {2, 0.0f, 48.0f, false, 0.0f},
      {3, 30.0f, -30.0f, true, 1.0f}, {3, 48.5f, 10.0f, false, 0.0f},
  };
  const float offsets[4][2] = {{0, 24}, {-8, 0}, {24, 0}, {0, -8}};
  start_and_first_frame();
  move_companions_away();
  SoldierEnemy& s = enemies.soldier_a;
  Companion& c = companions.companion[0];
  enemies.enemy_x[0] = 300;
  enemies.enemy_y[0] = 100;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << k.facing << " at " << k.ox << "," << k.oy);
    s.act = kActAttack;
    s.frame = 6;
    s.facing = k.facing;
    c.hit_lock = 0;
    c.knock_stage = 3;
    c.knock_heading = -9.0f;
    c.x = 300 + offsets[k.facing][0] - 24 + k.ox;
    c.y = 100 + offsets[k.facing][1] - 24 + k.oy;
    soldier_swing();
    EXPECT_EQ(c.hit_lock, k.knocked ? 1 : 0);
    EXPECT_EQ(c.knock_stage, k.knocked ? 0 : 3);
    EXPECT_EQ(c.knock_heading, k.knocked ? k.knock_heading : -9.0f);
    if (k.knocked) {
      EXPECT_EQ(c.blink_timer, 4.0f);
    }
    c.blink_timer = 0.0f;
  }
  // Outside the last two attack frames nothing is touched.
  c.x = 300 - 24;
  c.y = 100;
  c.hit_lock = 0;
  for (auto [act, frame] : {std::pair{kActAttack, 5}, {kActWalk, 6}}) {
    s.act = act;
    s.frame = frame;
    s.facing = 0;
    soldier_swing();
    EXPECT_EQ(c.hit_lock, 0);
  }
}

// A soldier that reached its target stands through the whole attack, even when the target walks
// away, and chases again once the attack is over.
TEST_F(SoldierA, StandsStillThroughItsAttackEvenWhenTheTargetLeaves) {
  start_and_first_frame();
  move_companions_away();
  SoldierEnemy& s = enemies.soldier_a;
  enemies.enemy_x[0] = 300;
  enemies.enemy_y[0] = 100;
  Companion& c = companions.companion[0];
  c.x = 300;
  c.y = 100;
  ASSERT_GT(frames_until([&] { return s.act == kActAttack; }, 10), 0);
  // The companion steps away, still in sight.
  c.x = 300;
  c.y = 200;
  const float x = enemies.enemy_x[0], y = enemies.enemy_y[0];
  int attacking = 0;
  while (s.act == kActAttack && attacking < 300) {
    EXPECT_EQ(enemies.enemy_x[0], x);
    EXPECT_EQ(enemies.enemy_y[0], y);
    frames(1);
    ++attacking;
  }
  // Up to 0.5 s until the first attack column, then columns 4, 5 and 6 for 0.5 s each.
  EXPECT_GE(attacking, 89);
  EXPECT_LE(attacking, 122);
  frames(5);
  EXPECT_EQ(s.state, kEnemyChasing);
  EXPECT_GT(enemies.enemy_y[0], y);
}

// A soldier knocked out in the middle of its swing and then caught by a shock field keeps the
// attack animation on row 4, which has no swing: no swing picture, no knock.
TEST_F(SoldierA, NoSwingFromTheSpecialRow) {
  start_and_first_frame();
  move_companions_away();
  SoldierEnemy& s = enemies.soldier_a;
  Companion& c = companions.companion[0];
  c.x = enemies.enemy_x[0] - 24;
  c.y = enemies.enemy_y[0];
  s.state = kEnemyShocked;
  s.act = kActAttack;
  s.frame = 6;
  s.facing = 4;
  s.shock_active = 1;
  s.shock_time = 4.0f;
  s.shock_diameter = 250.0f;
  s.shock_x = enemies.enemy_x[0];
  s.shock_y = enemies.enemy_y[0];
  s.shock_timer = 0.5f;
  for (int n = 0; n < 60; ++n) {
    frames(1);
    EXPECT_EQ(c.hit_lock, 0) << n;
  }
}

}  // namespace

namespace {

using Sight = GameTest;

// Soldier A measures to a target's position + 24, soldier B to + 48: the same princess is in
// A's sight and out of B's.
TEST_F(Sight, SoldierBMeasuresToThePrincessCentreSoldierAToHerPositionPlus24) {
  start_and_first_frame();
  move_companions_away();
  for (int kind : {kSoldierA, kSoldierB}) {
    SCOPED_TRACE(kind);
    enemies.enemy_x[kSoldierA - 1] = enemies.enemy_x[kSoldierB - 1] = 300;
    enemies.enemy_y[kSoldierA - 1] = enemies.enemy_y[kSoldierB - 1] = 100;
    SoldierEnemy& s = soldier_of(kind);
    s.state = kEnemyNormal;
    for (int& v : s.in_sight) v = 0;
    player.player_x = 300;
    player.player_y = 240;
    soldier_sight(kind);
    EXPECT_EQ(s.in_sight[0], kind == kSoldierA ? 1 : 0);
    EXPECT_EQ(s.state, kind == kSoldierA ? kEnemyChasing : kEnemyNormal);
    EXPECT_NEAR(s.target_dist[0], kind == kSoldierA ? 140.0f : std::hypot(24.0f, 164.0f), 1e-3);
  }
}

// When the princess leaves its sight, soldier B goes back to wandering in its sight step of the
// same frame and carries on with the wander cycle it had; soldier A goes back in its behaviour
// step of the next frame, with a new cycle.
TEST_F(Sight, BackToWanderingSoldierBKeepsItsCycleSoldierAStartsANewOne) {
  start_and_first_frame();
  move_companions_away();
  const int other_kind[2] = {kSoldierB, kSoldierA};
  for (int kind : {kSoldierA, kSoldierB}) {
    SCOPED_TRACE(kind);
    // The other soldier far away in the top corner.
    const int other = other_kind[kind == kSoldierA ? 0 : 1];
    enemies.enemy_x[other - 1] = 20;
    enemies.enemy_y[other - 1] = 20;
    SoldierEnemy& s = soldier_of(kind);
    enemies.enemy_x[kind - 1] = 400;
    enemies.enemy_y[kind - 1] = 300;
    s.state = kEnemyNormal;
    s.wander_timer = 1.25f;
    s.wander_picked = 1;
    s.wander_dir = 0;
    player.player_x = 330;
    player.player_y = 240;
    frames(1);
    ASSERT_EQ(s.state, kEnemyChasing);
    ASSERT_EQ(s.in_sight[0], 1);
    const float cycle = s.wander_timer;
    player.player_x = 650;
    player.player_y = 470;
    frames(1);
    if (kind == kSoldierB) {
      EXPECT_EQ(s.state, kEnemyNormal);
      EXPECT_EQ(s.in_sight[0], 0);
      frames(1);
      // The cycle goes on from where the chase interrupted it.
      EXPECT_FLOAT_EQ(s.wander_timer, cycle + 1.0f / 60.0f);
      EXPECT_EQ(s.wander_picked, 1);
    } else {
      EXPECT_EQ(s.state, kEnemyChasing);
      frames(1);
      EXPECT_EQ(s.state, kEnemyNormal);
      // A fresh cycle: its timer counts from 0 again, its direction still to be drawn.
      EXPECT_EQ(s.wander_timer, 0.0f);
      EXPECT_EQ(s.wander_picked, 0);
      frames(1);
      EXPECT_FLOAT_EQ(s.wander_timer, 1.0f / 60.0f);
    }
  }
}

}  // namespace

namespace {

// The field's radius is half its diameter, measured from its centre (position + 24) to the
// enemy's centre, strictly.
TEST(ShockRadius, InsideBelowHalfTheDiameter) {
  struct Case {
    bool powered;
    float distance;
    ShockStep step;
  } cases[] = {{false, 124.9f, ShockStep::kInside}, {false, 125.0f, ShockStep::kOutside},
               {true, 187.4f, ShockStep::kInside},  {true, 187.5f, ShockStep::kOutside}};
  kuSystem::shell.frame_time = 1.0f / 60.0f;
  for (const Case& c : cases) {
    companions_reset();
    companions.companion_state[2] = kLanded;
    companions.companion[2].x = 100;
    companions.companion[2].y = 100;
    companions.companion[2].powered = c.powered ? 1 : 0;
    SoldierEnemy s{};
    s.state = kEnemyNormal;
    float dx, dy, dist;
    EXPECT_EQ(shock_field_step(s, 124.0f + c.distance, 124.0f, dx, dy, dist), c.step) << c.distance;
    EXPECT_EQ(s.shock_diameter, c.powered ? 375.0f : 250.0f);
    EXPECT_EQ(s.shock_time, c.powered ? 6.0f : 4.0f);
    EXPECT_FLOAT_EQ(dist, c.distance);
  }
  companions_reset();
  kuSystem::shell.frame_time = 0.0f;
}

}  // namespace

namespace {

// A second landing of companion 2 while a field runs sets the new time and size, but keeps the
// field's centre and its timer.
TEST(ShockFieldStep, ASecondLandingChangesTimeAndSizeButNotCentreOrTimer) {
  kuSystem::shell.frame_time = 1.0f / 60.0f;
  companions_reset();
  SoldierEnemy s{};
  s.state = kEnemyShocked;
  s.shock_active = 1;
  s.shock_time = 4.0f;
  s.shock_diameter = 250.0f;
  s.shock_x = 100.0f;
  s.shock_y = 120.0f;
  s.shock_timer = 1.5f;
  companions.companion_state[2] = kLanded;
  companions.companion[2].x = 500.0f;
  companions.companion[2].y = 400.0f;
  companions.companion[2].powered = 1;
  float dx, dy, dist;
  EXPECT_EQ(shock_field_step(s, 124.0f + 30.0f, 144.0f, dx, dy, dist), ShockStep::kInside);
  EXPECT_EQ(s.shock_time, 6.0f);
  EXPECT_EQ(s.shock_diameter, 375.0f);
  EXPECT_EQ(s.shock_x, 100.0f);
  EXPECT_EQ(s.shock_y, 120.0f);
  EXPECT_FLOAT_EQ(s.shock_timer, 1.5f + 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(dist, 30.0f);
  // A defeated enemy does not take up a landing, but a field it already has runs on.
  SoldierEnemy d{};
  d.state = kEnemyDefeated;
  EXPECT_EQ(shock_field_step(d, 0.0f, 0.0f, dx, dy, dist), ShockStep::kInactive);
  EXPECT_EQ(d.shock_active, 0);
  d.shock_active = 1;
  d.shock_time = 4.0f;
  d.shock_diameter = 250.0f;
  d.shock_timer = 0.5f;
  EXPECT_EQ(shock_field_step(d, d.shock_x + 24.0f, d.shock_y + 24.0f, dx, dy, dist), ShockStep::kInside);
  EXPECT_EQ(d.shock_time, 4.0f);
  companions_reset();
  kuSystem::shell.frame_time = 0.0f;
}

using ShieldEnemyIdle = GameTest;

// The shield enemy idles on row 0, column 0 and 1 for a second each.
TEST_F(ShieldEnemyIdle, ShowsColumnsZeroAndOneForASecondEach) {
  start_and_first_frame();
  std::vector<int> columns;
  for (int n = 0; n < 60 * 5; ++n) {
    frames(1);
    ASSERT_EQ(archer_shield.shield.facing, 0) << n;
    ASSERT_EQ(enemies.enemy_x[kShield - 1], 340.0f);
    columns.push_back(archer_shield.shield.frame);
  }
  std::vector<std::pair<int, int>> runs;
  for (int v : columns) {
    if (!runs.empty() && runs.back().first == v) {
      ++runs.back().second;
    } else {
      runs.push_back({v, 1});
    }
  }
  ASSERT_GE(runs.size(), 4u);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    EXPECT_EQ(runs[k].first, static_cast<int>(k % 2)) << k;
    // The timer must pass 1.0 s: each column stays a little over a second.
    if (k > 0 && k + 1 < runs.size()) {
      EXPECT_NEAR(runs[k].second, 61, 1) << k;
    }
  }
}

}  // namespace

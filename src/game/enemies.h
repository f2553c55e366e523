// Enemies: the four kinds' shared positions, spawning, defeat and shock field; soldiers A and B.
#pragma once

#include <cmath>
#include <cstdint>

#include "game/companions.h"
#include "ku/system.h"

// Enemy kinds; kind k keeps its position at index k - 1 of `enemy_x` and `enemy_y`.
inline constexpr int kSoldierA = 1;
inline constexpr int kArcher = 2;
inline constexpr int kSoldierB = 3;
inline constexpr int kShield = 4;

// States shared by every kind.
inline constexpr int kEnemyAbsent = 0;
inline constexpr int kEnemyNormal = 1;
inline constexpr int kEnemyChasing = 2;
inline constexpr int kEnemyShocked = 3;
inline constexpr int kEnemyDefeated = 99;

// Soldier animation modes in `act`.
inline constexpr int kActIdle = 0, kActWalk = 1, kActAttack = 2, kActShocked = 3, kActShockedUp = 4;

struct SoldierEnemy {
  std::int32_t state;
  std::int32_t move_code;      // this frame's wander step: up 1, right 10, down 100, left 1000
  std::int32_t frame;          // 0..7, shown through soldier_frames
  std::int32_t facing;         // sheet row 0..4
  std::int32_t act;            // kAct...
  std::int32_t wander_picked;  // this wander cycle's direction has been taken
  float anim_timer;
  float defeat_timer;
  float wander_timer;
  float vx, vy;                // chase velocity
  float heading[4];            // toward target k; [0] holds the wander heading in degrees
  float target_dx[5], target_dy[5], target_dist[5];  // 0 player, 1..3 companions, 4 shock field
  std::int32_t in_sight[4];
  std::int32_t wander_index;   // random 0..99 for this cycle
  std::int32_t wander_dir;     // 0 stand, 1..8 directions
  std::int32_t shock_active;
  float shock_timer, shock_time, shock_diameter;
  float shock_x, shock_y;
};

struct Enemies {
  float enemy_x[4], enemy_y[4];  // kind k at index k - 1
  float respawn_timer[4];
  SoldierEnemy soldier_a, soldier_b;
};
extern Enemies enemies;

// Back to static start values: every kind absent, timers 0.
void enemies_reset();

// The record of soldier kind 1 or 3.
SoldierEnemy& soldier_of(int kind);

// Per kind, after the kind's update: every 0.1 s an absent enemy is spawned again.
void enemy_respawn_tick(int kind);
// Soldier A (kind 1) or B (kind 3): behaviour, sight, A's swing, the companion hit tests.
void soldier_update(int kind);
void soldier_spawn(int kind);
void soldier_behave(int kind);
void soldier_sight(int kind);

// One frame of the shock field that companion 2's landing sets off, the same for every kind.
enum class ShockStep {
  kInactive,  // no field for this enemy
  kOutside,   // the field is active, the enemy lies outside its radius
  kInside,    // the field is active and the enemy is inside: the caller shocks it
  kOver,      // the field's time ran out this frame: state back to normal, field cleared
};
// `Record` is any enemy record with the state and shock fields; (cx, cy) is the enemy's centre.
// While the field lasts, the offset and distance from the field's centre go to dx, dy, dist.
template <typename Record>
ShockStep shock_field_step(Record& r, float cx, float cy, float& dx, float& dy, float& dist) {
  const Companion& c2 = companions.companion[2];
  // Repeated every frame while companion 2 stays landed: a second landing changes the time and
  // size, but neither the centre nor the timer.
  if (companions.companion_state[2] == kLanded && r.state != kEnemyDefeated) {
    r.shock_active = 1;
    r.shock_time = c2.powered ? 6.0f : 4.0f;
    r.shock_diameter = c2.powered ? 375.0f : 250.0f;
  }
  if (!r.shock_active) return ShockStep::kInactive;
  if (r.shock_timer == 0.0f) {
    r.shock_x = c2.x;
    r.shock_y = c2.y;
  }
  r.shock_timer += kuSystem::shell.frame_time;
  if (r.shock_timer < r.shock_time) {
    dx = cx - (r.shock_x + 24.0f);
    dy = cy - (r.shock_y + 24.0f);
    dist = std::sqrt(dx * dx + dy * dy);
    return dist < r.shock_diameter / 2.0f ? ShockStep::kInside : ShockStep::kOutside;
  }
  r.shock_timer = 0.0f;
  r.shock_active = 0;
  r.state = kEnemyNormal;
  return ShockStep::kOver;
}

// The two enemies that stand still: the archer, who shoots at the princess, and the shield enemy.
#pragma once

#include <cstdint>

struct ArcherEnemy {
  std::int32_t state;       // 0 absent, 1 normal, 3 shocked, 99 defeated
  float heading;            // radians, aim toward the princess
  std::int32_t shooting;    // 1 while a shot sequence runs
  std::int32_t frame;       // sheet column
  std::int32_t facing;      // sheet row
  float target_dx, target_dy, target_dist;  // to the princess, or to the shock field
  float anim_timer;         // waiting animation; the defeat time when defeated
  float shoot_timer;        // toward the next step of the shot sequence
  std::int32_t arrow_kind;  // passed to arrow_fire
  std::int32_t shock_active;
  std::int32_t shake_count;
  float shake_timer;
  float shock_timer, shock_time, shock_diameter, shock_x, shock_y;
};

struct ShieldEnemy {
  std::int32_t state, frame, facing;
  float anim_timer;         // idle animation; the defeat time when defeated
  float target_dx, target_dy, target_dist;  // to the shock field
  std::int32_t shock_active, shake_count;
  float shake_timer, shock_timer, shock_time, shock_diameter, shock_x, shock_y;
};

struct ArcherShield {
  ArcherEnemy archer;
  ShieldEnemy shield;
};
extern ArcherShield archer_shield;

// Back to static start values: both absent.
void archer_shield_reset();

void archer_update();
void archer_spawn();
void shield_update();
void shield_spawn();

// Archer and shield enemy: waiting, the archer's shot sequence, the shock shake and the defeat.
#include "game/archer_shield.h"

#include <cmath>
#include <cstring>

#include "game/arrows.h"
#include "game/bootstrap.h"
#include "game/enemies.h"
#include "game/game_math.h"
#include "game/hits.h"
#include "game/player.h"
#include "ku/draw.h"
#include "ku/system.h"

// Runs two enemies that stand still, with positions kept in the shared enemies arrays and the rest
// of their state in this record. Each update of a present enemy first animates, draws and handles
// the shock field or the defeat blink, then tests for companion hits, so a hit changes the picture
// from the next update on. The archer also measures its distance to the player in between, which
// starts its shot sequence. A spawn takes effect only while the enemy is absent, the state in
// which a finished defeat blink leaves it.
ArcherShield archer_shield;

void archer_shield_reset() { std::memset(&archer_shield, 0, sizeof archer_shield); }

namespace {

constexpr int kSize = 48;
constexpr float kArcherRange = 273.0f;
constexpr int shake_offsets[2] = {2, -2};

// Kinds count from 1, so kind 0 would index before the array. The reference lets callers move the
// enemy through it.
float& x_of(int kind) { return enemies.enemy_x[kind - 1]; }
float& y_of(int kind) { return enemies.enemy_y[kind - 1]; }

// Cells are 48 pixels square: column 1, row 4 copies from (48, 192) to (96, 240).
void draw_cell(int kind, int obj, int column, int row) {
  const int sx = kSize * column;
  const int sy = kSize * row;
  kuDraw::Blit(trunc_int(x_of(kind)), trunc_int(y_of(kind)), obj, sx, sy, sx + kSize, sy + kSize);
}

// The shock field for the two standing kinds: inside it they shake sideways instead of playing
// a shocked animation.
template <typename Record>
void shock_and_shake(int kind, Record& e, float dt) {
  const ShockStep step =
      shock_field_step(e, x_of(kind) + 24.0f, y_of(kind) + 24.0f, e.target_dx, e.target_dy,
                       e.target_dist);
  if (step == ShockStep::kInside) {
    e.state = kEnemyShocked;
    e.facing = 4;
    e.shake_timer += dt;
    if (e.shake_timer > 0.5f) {
      e.shake_timer = 0.0f;
      e.shake_count += 1;
      // The count alternates between 1 and 0, so from 0 the steps are -2, then +2, and two steps
      // bring the enemy back to where it stood.
      if (e.shake_count >= 2) e.shake_count = 0;
      x_of(kind) += static_cast<float>(shake_offsets[e.shake_count]);
      e.frame = e.shake_count;
    }
  } else if (step == ShockStep::kOver) {
    e.facing = 0;
  }
}

// Defeated: blinks on row 4 for 2 s, then vanishes until the next spawn.
template <typename Record>
void defeat_blink(int kind, int obj, Record& e, float dt) {
  // Row 4 doubles as the mark that the column is already chosen; without this test the column
  // would be picked again from row 4 itself. An enemy hit while shocked is on that row already and
  // keeps its shake column.
  if (e.facing != 4) {
    e.frame = e.facing <= 1 ? 0 : 1;
    e.facing = 4;
  }
  e.anim_timer += dt;
  // Shown up to 0.5 s, hidden to 1.0, shown to 1.5, then hidden until it vanishes after 2.0.
  if (e.anim_timer < 0.5f || (e.anim_timer > 1.0f && e.anim_timer < 1.5f)) {
    draw_cell(kind, obj, e.frame, 4);
  }
  if (e.anim_timer > 2.0f) {
    e.anim_timer = 0.0f;
    e.state = kEnemyAbsent;
    e.frame = 0;
    e.facing = 0;
  }
}

template <typename Record>
void companion_hits(int kind, Record& e) {
  for (int n = 0; n < 3; ++n) {
    if (companion_hit_test(n, kSize, kSize, x_of(kind), y_of(kind), 0, 0)) {
      e.state = kEnemyDefeated;
      e.anim_timer = 0.0f;
    }
  }
}

void archer_behave() {
  ArcherEnemy& a = archer_shield.archer;
  const float dt = kuSystem::shell.frame_time;
  if (a.state == kEnemyNormal && a.shooting) {
    // Turn toward the princess on every frame of the sequence.
    a.target_dx = (player.player_x + 24.0f) - (x_of(kArcher) + 12.0f);
    a.target_dy = (player.player_y + 24.0f) - (y_of(kArcher) + 12.0f);
    a.heading = heading_toward(a.target_dx, a.target_dy);
    a.facing = enemy_facing_for(a.heading, a.facing);
    a.shoot_timer += dt;
    if (a.shoot_timer > 0.5f) {
      a.shoot_timer = 0.0f;
      a.frame += 1;
      // From column 0 the arrow leaves at the fourth step, after about 2 s, and the fifth step
      // ends the sequence. A sequence that starts on waiting column 1 fires one step sooner.
      if (a.frame == 4) {
        arrow_fire(static_cast<double>(x_of(kArcher) + 24.0f),
                   static_cast<double>(y_of(kArcher) + 24.0f), a.arrow_kind);
      }
      if (a.frame > 4) {
        a.frame = 0;
        a.shooting = 0;
      }
    }
  }
  if (a.state == kEnemyNormal && !a.shooting) {
    a.anim_timer += dt;
    if (a.anim_timer > 0.5f) {
      a.anim_timer = 0.0f;
      a.frame += 1;
      if (a.frame > 1) a.frame = 0;
    }
  }
  if (a.state != kEnemyDefeated) draw_cell(kArcher, pictures.obj_atya, a.frame, a.facing);
  shock_and_shake(kArcher, a, dt);
  if (a.state == kEnemyDefeated) defeat_blink(kArcher, pictures.obj_atya, a, dt);
}

// Only the distance matters here, so the vector may point from player to archer. While the player
// stays in range the flag is set again on every update, so sequences follow one another; leaving
// the range does not cut a running one short.
void archer_sight() {
  ArcherEnemy& a = archer_shield.archer;
  if (a.state != kEnemyNormal) return;
  a.target_dx = (x_of(kArcher) + 24.0f) - (player.player_x + 48.0f);
  a.target_dy = (y_of(kArcher) + 24.0f) - (player.player_y + 48.0f);
  a.target_dist = std::sqrt(a.target_dx * a.target_dx + a.target_dy * a.target_dy);
  if (a.target_dist < kArcherRange) {
    a.shooting = 1;
    a.anim_timer = 0.0f;
  }
}

void shield_behave() {
  ShieldEnemy& s = archer_shield.shield;
  const float dt = kuSystem::shell.frame_time;
  if (s.state == kEnemyNormal) {
    s.anim_timer += dt;
    if (s.anim_timer > 1.0f) {
      s.anim_timer = 0.0f;
      s.frame += 1;
      if (s.frame > 1) s.frame = 0;
    }
  }
  if (s.state != kEnemyDefeated) draw_cell(kShield, pictures.obj_tate1, s.frame, s.facing);
  shock_and_shake(kShield, s, dt);
  if (s.state == kEnemyDefeated) defeat_blink(kShield, pictures.obj_tate1, s, dt);
}

}  // namespace

void archer_spawn() {
  ArcherEnemy& a = archer_shield.archer;
  if (a.state != kEnemyAbsent) return;
  x_of(kArcher) = 340.0f;
  y_of(kArcher) = 240.0f;
  a.heading = 0.0f;
  a.shooting = a.frame = a.facing = 0;
  a.target_dx = a.target_dy = a.target_dist = 0.0f;
  a.anim_timer = a.shoot_timer = 0.0f;
  a.arrow_kind = kArrowAtPlayer;
  a.state = kEnemyNormal;
}

void shield_spawn() {
  ShieldEnemy& s = archer_shield.shield;
  if (s.state != kEnemyAbsent) return;
  x_of(kShield) = 340.0f;
  y_of(kShield) = 310.0f;
  s.frame = s.facing = 0;
  s.anim_timer = 0.0f;
  s.state = kEnemyNormal;
}

void archer_update() {
  ArcherEnemy& a = archer_shield.archer;
  if (a.state == kEnemyAbsent) return;
  archer_behave();
  archer_sight();
  // A hit while already defeated restarts the defeat blink.
  companion_hits(kArcher, a);
}

void shield_update() {
  ShieldEnemy& s = archer_shield.shield;
  if (s.state == kEnemyAbsent) return;
  shield_behave();
  companion_hits(kShield, s);
}

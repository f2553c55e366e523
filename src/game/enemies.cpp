// Enemies: spawning and respawning of all kinds, and soldiers A and B (wander, chase, attack).
#include "game/enemies.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/archer_shield.h"
#include "game/bootstrap.h"
#include "game/game_math.h"
#include "game/hits.h"
#include "game/overlays.h"
#include "game/player.h"
#include "ku/draw.h"

// Runs the two soldiers from spawn to removal and restarts absent enemies of the four kinds on a
// timer. soldier_update drives one soldier for a frame: soldier_behave moves and draws it from the
// sight flags of the previous frame, soldier_sight then refreshes those flags, and the companion
// hit tests come last, so a new defeat shows from the next frame. The state field decides which
// branch runs, while act, frame and facing together pick the sheet cell. Positions live in arrays
// beside the soldier records, so the helpers take the kind as well as the record.
Enemies enemies;

// Zeroing the bytes is enough because the record holds plain numbers: state 0 is kEnemyAbsent, and
// a respawn timer of 0 makes the first tick with a positive frame time spawn at once.
void enemies_reset() { std::memset(&enemies, 0, sizeof enemies); }

namespace {

constexpr int kSize = 48;
constexpr float kSightDistance = 150.0f;

// Directions drawn for a wander cycle: twelve each of 1..8, then four times "stand".
struct WanderTable {
  int values[100];
  constexpr WanderTable() : values() {
    // Direction d + 1 fills indices 12 * d to 12 * d + 11, so index 37 holds 4 (down).
    for (int d = 0; d < 8; ++d) {
      for (int n = 0; n < 12; ++n) values[12 * d + n] = d + 1;
    }
    for (int n = 96; n < 100; ++n) values[n] = 0;
  }
};
constexpr WanderTable wander_table;

// Sheet column for each value of `frame`.
constexpr int soldier_frames[8] = {0, 1, 2, 1, 3, 4, 5, 6};

// Kinds count from 1 and the arrays from 0; kind 0 would index before their start.
int index_of(int kind) { return kind - 1; }
float& x_of(int kind) { return enemies.enemy_x[index_of(kind)]; }
float& y_of(int kind) { return enemies.enemy_y[index_of(kind)]; }

void draw_cell(int kind, int obj, int column, int row) {
  const int sx = kSize * column;
  const int sy = kSize * row;
  kuDraw::Blit(trunc_int(x_of(kind)), trunc_int(y_of(kind)), obj, sx, sy, sx + kSize, sy + kSize);
}

int sheet_of(int kind) { return pictures.obj_enemy00[kind == kSoldierA ? 0 : 1]; }

// Target k of a soldier: 0 the player, 1..3 companions 0..2 (sprite positions).
void target_position(int k, float* x, float* y) {
  if (k == 0) {
    *x = player.player_x;
    *y = player.player_y;
  } else {
    *x = companions.companion[k - 1].x;
    *y = companions.companion[k - 1].y;
  }
}

// The wander step for this frame's direction, only where the soldier stays inside the bounds.
int wander_move_code(int dir, float x, float y) {
  // A diagonal needs both of its sides free: with direction 5 at x = 740 the result is 0, so the
  // soldier stands instead of sliding up along the edge.
  const bool can_right = x < 740.0f, can_left = x > 0.0f;
  const bool can_up = y > 0.0f, can_down = y < 540.0f;
  switch (dir) {
    case 1: return can_right ? 10 : 0;
    case 2: return can_left ? 1000 : 0;
    case 3: return can_up ? 1 : 0;
    case 4: return can_down ? 100 : 0;
    case 5: return can_right && can_up ? 11 : 0;
    case 6: return can_right && can_down ? 110 : 0;
    case 7: return can_up && can_left ? 1001 : 0;
    case 8: return can_down && can_left ? 1100 : 0;
    default: return 0;
  }
}

void wander(int kind, SoldierEnemy& s, float dt) {
  s.wander_timer += dt;
  // A cycle lasts three seconds: the direction is drawn once, kept for two seconds, then replaced
  // by standing for the third. Clearing the flag at the end makes the next frame draw again.
  if (s.wander_picked == 0) {
    s.wander_picked = 1;
    if (s.wander_timer <= 2.0f) s.wander_index = std::rand() % 100;
    s.wander_dir = wander_table.values[s.wander_index];
  }
  if (s.wander_timer >= 2.0f) s.wander_dir = 0;
  if (s.wander_timer >= 3.0f) {
    s.wander_timer = 0.0f;
    s.wander_picked = 0;
  }
  s.move_code += wander_move_code(s.wander_dir, x_of(kind), y_of(kind));

  struct Step {
    int code;
    float heading;
    int row;
  };
  static constexpr Step kSteps[8] = {{1, 270.0f, 3},   {10, 0.0f, 2},     {11, 315.0f, 2},
                                     {100, 90.0f, 0},  {110, 45.0f, 2},   {1000, 180.0f, 1},
                                     {1001, 225.0f, 1}, {1100, 135.0f, 1}};
  // 400 marks "no match", since the table's headings stay below 360. Diagonals share the left and
  // right rows.
  s.heading[0] = 400.0f;
  for (const Step& step : kSteps) {
    if (step.code == s.move_code) {
      s.heading[0] = step.heading;
      s.facing = step.row;
    }
  }
  // Window y grows downward, so heading 270 gives a sine of about -1 and moves up. At 50 pixels a
  // second, a frame of 0.02 s is a step of 1 pixel.
  if (s.move_code != 0 && s.heading[0] < 400.0f) {
    const float h = s.heading[0] * kPi / 180.0f;
    const float step = dt * 50.0f;
    x_of(kind) = static_cast<float>(x_of(kind) + std::cos(static_cast<double>(h)) * step);
    y_of(kind) = static_cast<float>(y_of(kind) + std::sin(static_cast<double>(h)) * step);
  }
}

void chase(int kind, SoldierEnemy& s, float dt) {
  int k = 0;
  while (k < 4 && s.in_sight[k] != 1) ++k;
  // The lowest flagged target wins, so the player comes before the companions. soldier_sight stops
  // at its first hit, so later flags may be old, but the one chosen here comes from the latest
  // sight test.
  if (k < 4) {
    // An attack under way is not broken off when the target moves away; animate_and_draw ends it
    // by setting act to idle after the last attack frame.
    if (s.target_dist[k] >= 24.0f && s.act != kActAttack) {
      s.act = kActWalk;
      float tx, ty;
      target_position(k, &tx, &ty);
      const float dx = (tx + 24.0f) - (x_of(kind) + 12.0f);
      const float dy = (ty + 24.0f) - (y_of(kind) + 12.0f);
      s.heading[k] = heading_toward(dx, dy);
      s.vx = static_cast<float>(std::cos(static_cast<double>(s.heading[k])) * 50.0);
      s.vy = static_cast<float>(std::sin(static_cast<double>(s.heading[k])) * 50.0);
      x_of(kind) += s.vx * dt;
      y_of(kind) += s.vy * dt;
      // For dx = -10 and dy = 0 the heading is about 3.14, which picks row 1 (left).
      s.facing = enemy_facing_for(s.heading[k], s.facing);
    } else {
      // Close enough (or already swinging): stand and attack.
      s.act = kActAttack;
    }
  }
  // Soldier A gives up here, in the frame after the sight test found nobody, and starts a fresh
  // wander cycle. Soldier B returns to normal in soldier_sight and carries on with its old cycle.
  if (kind == kSoldierA && s.in_sight[0] == 0 && s.in_sight[1] == 0 && s.in_sight[2] == 0 &&
      s.in_sight[3] == 0) {
    s.state = kEnemyNormal;
    s.wander_timer = 0.0f;
    s.wander_picked = 0;
  }
}

void defeated(int kind, SoldierEnemy& s, float dt) {
  // The row picks the flattened frame once; a soldier already on row 4 keeps its frame.
  if (s.facing != 4) {
    // Columns on row 4 for a soldier that faced down, left, right or up. They go straight to
    // draw_cell, not through soldier_frames.
    static constexpr int kDefeatFrame[4] = {0, 3, 2, 1};
    s.frame = kDefeatFrame[s.facing];
    s.facing = 4;
  }
  s.defeat_timer += dt;
  // Blinks: drawn for half a second, hidden until 1.0 s, drawn until 1.5 s, then hidden until the
  // state turns absent after 2 s, which lets enemy_respawn_tick bring the soldier back.
  if (s.defeat_timer < 0.5f || (s.defeat_timer > 1.0f && s.defeat_timer < 1.5f)) {
    draw_cell(kind, sheet_of(kind), s.frame, 4);
  }
  if (s.defeat_timer > 2.0f) {
    s.defeat_timer = 0.0f;
    s.state = kEnemyAbsent;
    s.frame = 0;
    s.facing = 0;
  }
}

// Runs after the movement branches, so a soldier caught in this frame has already taken its step
// but is drawn on row 4.
void shock_field(int kind, SoldierEnemy& s) {
  const ShockStep step = shock_field_step(s, x_of(kind) + 24.0f, y_of(kind) + 24.0f, s.target_dx[4],
                                          s.target_dy[4], s.target_dist[4]);
  if (step == ShockStep::kInside) {
    s.state = kEnemyShocked;
    // Row 4 also marks the choice as made: on later frames the old facing is gone, so the mode
    // must not be picked again.
    if (s.facing != 4) {
      s.act = s.facing == 3 ? kActShockedUp : kActShocked;
      s.facing = 4;
    }
  }
  if (kind == kSoldierA && (step == ShockStep::kInside || step == ShockStep::kOutside)) {
    // The offset centres the 250-pixel picture on the field: -101 + 125 = 24, the same centre
    // shock_field_step measures from.
    kuDraw::Blit(trunc_int(s.shock_x) - 101, trunc_int(s.shock_y) - 101, pictures.obj_biribiri, 0,
                 0, 250, 250);
  }
  // Leaves the special row; shock_field_step has already set the state back to normal.
  if (step == ShockStep::kOver) s.facing = 0;
}

void animate_and_draw(int kind, SoldierEnemy& s, float dt) {
  if (s.state == kEnemyNormal) s.act = s.move_code != 0 ? kActWalk : kActIdle;
  s.anim_timer += dt;
  // Each mode has its own range of frames and pulls a value left by another mode into it: walking
  // on from frame 7 gives 8, then 1. The ranges stay within 0 to 7, the size of soldier_frames.
  if (s.anim_timer > 0.5f) {
    s.anim_timer = 0.0f;
    switch (s.act) {
      case kActIdle:
        s.frame += 1;
        if (s.frame > 1) s.frame = 0;
        break;
      case kActWalk:
        s.frame += 1;
        if (s.frame == 0) s.frame = 1;
        if (s.frame > 4) s.frame = 1;
        break;
      case kActAttack:
        // From a frame below 5 the swing enters at 5 and runs through 7, half a second each;
        // soldier_swing is live on 6 and 7.
        s.frame += 1;
        if (s.frame <= 4) s.frame = 5;
        if (s.frame > 7) {
          // The attack is over: forget every target so the next sight test decides afresh.
          s.frame = 0;
          s.act = kActIdle;
          for (int& seen : s.in_sight) seen = 0;
        }
        break;
      case kActShocked:
        // Alternates frames 0 and 2, while the upward mode alternates 3 and 4.
        s.frame += 2;
        if (s.frame > 2) s.frame = 0;
        break;
      case kActShockedUp:
        s.frame += 1;
        if (s.frame <= 2) s.frame = 3;
        if (s.frame > 4) s.frame = 3;
        break;
      default:
        break;
    }
  }
  draw_cell(kind, sheet_of(kind), soldier_frames[s.frame], s.facing);
}

const char* wander_step_name(int move_code) {
  switch (move_code) {
    case 1: return "上";
    case 10: return "右";
    case 11: return "右上";
    case 100: return "下";
    case 110: return "右下";
    case 1000: return "左";
    case 1001: return "左上";
    case 1100: return "左下";
    default: return "静止";
  }
}

void debug_lines(int kind, const SoldierEnemy& s) {
  if (!overlays.shown) return;
  const int y = kind == kSoldierA ? 0 : 40;
  if (s.state == kEnemyNormal) kuDraw::Print(0, y, "%s", wander_step_name(s.move_code));
  if (s.state == kEnemyChasing) kuDraw::Print(0, y, "追従");
  kuDraw::Print(0, y + 20, "act=%d", s.act);
}

}  // namespace

SoldierEnemy& soldier_of(int kind) { return kind == kSoldierA ? enemies.soldier_a : enemies.soldier_b; }

void enemy_respawn_tick(int kind) {
  float& timer = enemies.respawn_timer[index_of(kind)];
  // Counts down whether or not the enemy is present, so a removed soldier returns at the next
  // tick, after about 0.1 s at most.
  timer -= kuSystem::shell.frame_time;
  if (timer < 0.0f) {
    timer = 0.1f;
    switch (kind) {
      case kSoldierA:
      case kSoldierB: soldier_spawn(kind); break;
      case kArcher: archer_spawn(); break;
      case kShield: shield_spawn(); break;
      default: break;
    }
  }
}

void soldier_spawn(int kind) {
  SoldierEnemy& s = soldier_of(kind);
  // The tick calls this for present soldiers too; without the test they would jump back to the
  // top.
  if (s.state != kEnemyAbsent) return;
  x_of(kind) = kind == kSoldierA ? 300.0f : 500.0f;
  y_of(kind) = 0.0f;
  s.move_code = s.wander_index = s.wander_dir = 0;
  s.frame = s.facing = s.act = s.wander_picked = 0;
  s.anim_timer = s.defeat_timer = s.wander_timer = 0.0f;
  s.vx = s.vy = 0.0f;
  for (int k = 0; k < 4; ++k) {
    s.in_sight[k] = 0;
    s.target_dist[k] = 0.0f;
  }
  s.state = kEnemyNormal;
}

void soldier_sight(int kind) {
  SoldierEnemy& s = soldier_of(kind);
  // Without this test the sight result would overwrite the shocked or defeated state.
  if (s.state != kEnemyNormal && s.state != kEnemyChasing) return;
  // Soldier A measures to the target's position + 24, soldier B to + 48, for every target.
  const float offset = kind == kSoldierA ? 24.0f : 48.0f;
  const float cx = x_of(kind) + 24.0f;
  const float cy = y_of(kind) + 24.0f;
  for (int k = 0; k < 4; ++k) {
    float tx, ty;
    target_position(k, &tx, &ty);
    s.target_dx[k] = cx - (tx + offset);
    s.target_dy[k] = cy - (ty + offset);
    // Soldier A at (300, 0) has its centre at (324, 24); a player at (300, 100) is measured at
    // (324, 124), so the distance is 100 and the player is in sight.
    s.target_dist[k] = std::sqrt(s.target_dx[k] * s.target_dx[k] + s.target_dy[k] * s.target_dy[k]);
    s.in_sight[k] = s.target_dist[k] < kSightDistance ? 1 : 0;
    if (s.in_sight[k]) break;
  }
  const bool any = s.in_sight[0] || s.in_sight[1] || s.in_sight[2] || s.in_sight[3];
  if (any) {
    s.state = kEnemyChasing;
  } else if (kind == kSoldierB) {
    s.state = kEnemyNormal;
  }
}

void soldier_behave(int kind) {
  SoldierEnemy& s = soldier_of(kind);
  const float dt = kuSystem::shell.frame_time;
  // wander adds to this code, so a leftover 10 plus a new 10 would give 20, which matches no step.
  s.move_code = 0;
  if (s.state == kEnemyNormal) wander(kind, s, dt);
  if (s.state == kEnemyChasing) chase(kind, s, dt);
  if (s.state == kEnemyDefeated) defeated(kind, s, dt);
  shock_field(kind, s);
  if (s.state != kEnemyDefeated) animate_and_draw(kind, s, dt);
  debug_lines(kind, s);
}

void soldier_update(int kind) {
  SoldierEnemy& s = soldier_of(kind);
  if (s.state == kEnemyAbsent) return;
  soldier_behave(kind);
  soldier_sight(kind);
  if (kind == kSoldierA) soldier_swing();
  // Hit tests run in every present state, also while defeated (the defeat timer keeps running).
  for (int n = 0; n < 3; ++n) {
    // The loop goes on after a hit, so a second companion striking in the same frame is handled
    // too. The defeat timer is left alone, so repeated hits do not prolong the blinking.
    if (companion_hit_test(n, kSize, kSize, x_of(kind), y_of(kind), 0, 0)) {
      s.state = kEnemyDefeated;
      s.anim_timer = 0.0f;
    }
  }
}

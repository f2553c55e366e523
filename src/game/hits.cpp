// Hits and blocking: flying companions defeat enemies, enemies block walkers, soldier A swings.
#include "game/hits.h"

#include <cmath>

#include "game/bootstrap.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/game_math.h"
#include "game/overlays.h"
#include "game/player.h"
#include "ku/draw.h"

bool companion_hit_test(int i, int w, int h, float x, float y, int box_mode, int stop_mode) {
  Companion& c = companions.companion[i];
  int pad = 4;
  if (i == 0) {
    if (c.powered) pad = 8;
  } else {
    // Only companion 0 hits with a point ahead of its centre.
    pad = 24;
    c.hit_dx = 0;
    c.hit_dy = 0;
  }
  if (companions.companion_state[i] != kFlying) return false;

  const float hx = c.x + 28.0f + static_cast<float>(c.hit_dx);
  const float hy = c.y + 28.0f + static_cast<float>(c.hit_dy);
  const float bx = x + static_cast<float>(w / 2);
  const float by = y + static_cast<float>(h / 2);
  const float dx = bx - hx;
  const float dy = by - hy;
  bool contact;
  if (box_mode == 0) {
    contact = std::sqrt(dx * dx + dy * dy) < static_cast<float>(w / 2 + pad);
  } else {
    contact = std::fabs(dx) < static_cast<float>(w / 2 + pad) &&
              std::fabs(dy) < static_cast<float>(h / 2 + pad);
  }
  if (!contact) return false;
  if ((i != 0 && stop_mode == 0) || stop_mode == 1) {
    companions.companion_state[i] = kLanded;
    c.land_timer = 0.0f;
  }
  return true;
}

int enemy_blocks(int kind, float nx, float ny, int i) {
  if (companions.companion_state[i] == kAbsent) return 0;
  // The enemy's own state is not looked at: it blocks at its last position even when gone.
  const float dx = (nx + 28.0f) - (enemies.enemy_x[kind - 1] + 24.0f);
  const float dy = (ny + 28.0f) - (enemies.enemy_y[kind - 1] + 24.0f);
  return std::sqrt(dx * dx + dy * dy) < 39.0f ? 1 : 0;
}

void soldier_swing() {
  const SoldierEnemy& s = enemies.soldier_a;
  if (s.act != kActAttack || (s.frame != 6 && s.frame != 7)) return;
  // A soldier knocked out mid-swing and then shocked keeps its attack animation on the special
  // row 4, which has no swing: the swing is live only while it faces one of the four ways.
  if (s.facing < 0 || s.facing > 3) return;

  struct Swing {
    int dx, dy;
    int picture;  // index into obj_g_a
    int w, h;
    float knock_heading;
  };
  static constexpr Swing kSwings[4] = {
      {0, 24, 0, 48, 32, 4.0f},
      {-8, 0, 1, 32, 48, 0.0f},
      {24, 0, 1, 32, 48, 2.0f},
      {0, -8, 0, 48, 32, 1.0f},
  };
  const Swing& swing = kSwings[s.facing];
  const float sx = enemies.enemy_x[kSoldierA - 1];
  const float sy = enemies.enemy_y[kSoldierA - 1];
  const float rx = sx + static_cast<float>(swing.dx) - 24.0f;
  const float ry = sy + static_cast<float>(swing.dy) - 24.0f;

  for (int target = 0; target < 4; ++target) {
    const float tx = target == 0 ? player.player_x : companions.companion[target - 1].x;
    const float ty = target == 0 ? player.player_y : companions.companion[target - 1].y;
    if (!(std::fabs(rx - tx) < 48.0f && std::fabs(ry - ty) < 48.0f)) continue;
    if (overlays.shown) kuDraw::Print(0, 40, "当たった");
    if (target == 0) continue;  // the princess only gets the message
    Companion& c = companions.companion[target - 1];
    if (c.hit_lock == 0) {
      c.hit_lock = 1;
      c.knock_heading = swing.knock_heading;
      c.blink_timer = 4.0f;
      c.knock_stage = 0;
    }
  }
  kuDraw::Blit(trunc_int(sx) + swing.dx, trunc_int(sy) + swing.dy, pictures.obj_g_a[swing.picture],
               0, 0, swing.w, swing.h);
}

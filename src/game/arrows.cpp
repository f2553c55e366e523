// Arrows: aiming a shot at the player, the 1000-slot pool, movement and drawing.
#include "game/arrows.h"

#include <cmath>
#include <cstring>

#include "game/bootstrap.h"
#include "game/game_math.h"
#include "game/player.h"
#include "ku/draw.h"
#include "ku/system.h"

Arrows arrows;

void arrows_reset() { std::memset(&arrows, 0, sizeof arrows); }

namespace {

// The column that points the way of a shot at `angle` degrees (-90..270).
int frame_for_angle(int angle) {
  if (angle >= -44 && angle <= 45) return 1;
  if (angle >= 46 && angle <= 135) return 2;
  if (angle >= 136 && angle <= 225) return 3;
  return 0;
}

}  // namespace

int arrow_start(int slot, double x, double y, int angle) {
  if (slot < 0 || slot >= kArrowSlots) return 0;
  Arrow& a = arrows.arrow_pool[slot];
  if (a.active) return 0;
  const float rad = static_cast<float>(angle) * kPi / 180.0f;
  a.angle = angle;
  a.vx = static_cast<float>(std::cos(static_cast<double>(rad)) * 100.0);
  a.vy = static_cast<float>(std::sin(static_cast<double>(rad)) * 100.0);
  a.x = static_cast<float>(x);
  a.y = static_cast<float>(y);
  a.active = 1;
  return 1;
}

void arrow_fire(double x, double y, int arrow_kind) {
  if (arrow_kind == kArrowAtPlayer) {
    double dx = (player.player_x + 43.0) - x;
    const double dy = (player.player_y + 43.0) - y;
    if (dx == 0.0) dx = 1e-8;
    float a = static_cast<float>(std::atan(dy / dx));
    if (dx < 0.0) a += kPi;
    arrows.arrow_angle = static_cast<std::int32_t>(a * 57.29579143313326);
    // The first free slot takes the arrow; with all of them busy the shot is lost.
    for (int slot = 0; slot < kArrowSlots; ++slot) {
      if (arrow_start(slot, x, y, arrows.arrow_angle)) break;
    }
  }
  arrows.arrow_frame = frame_for_angle(arrows.arrow_angle);
}

void arrows_update() {
  const float dt = kuSystem::shell.frame_time;
  const int sx = 12 * arrows.arrow_frame;
  for (Arrow& a : arrows.arrow_pool) {
    if (!a.active) continue;
    // Freed once beyond the area around the window; it still moves and shows this frame.
    if (a.y > 640.0f || a.y < -40.0f || a.x > 840.0f || a.x < -40.0f) a.active = 0;
    a.x += dt * a.vx;
    a.y += dt * a.vy;
    kuDraw::Blit(trunc_int(a.x), trunc_int(a.y), pictures.obj_ya, sx, 0, sx + 12, 12);
  }
}

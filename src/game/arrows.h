// The arrow pool: arrows aimed at the princess once, flying straight until they leave the screen.
#pragma once

#include <cstdint>

inline constexpr int kArrowSlots = 1000;
// The only arrow kind that fires: aimed at the player.
inline constexpr int kArrowAtPlayer = 401;

struct Arrow {
  std::int32_t active;  // 1 while the arrow flies
  std::int32_t angle;   // whole degrees, 0 right, 90 down
  float vx, vy;         // pixels per second
  float x, y;           // top-left of the arrow picture
};

struct Arrows {
  Arrow arrow_pool[kArrowSlots];
  std::int32_t arrow_angle;  // angle of the latest shot
  std::int32_t arrow_frame;  // sheet column every arrow is drawn with (0 up, 1 right, 2 down, 3 left)
};
extern Arrows arrows;

// Back to static start values: every slot free.
void arrows_reset();

// Fires an arrow of `arrow_kind` from (x, y); 401 aims at the player. When every slot is busy no
// arrow starts, but the aim (arrow_angle, arrow_frame) is still updated.
void arrow_fire(double x, double y, int arrow_kind);
// Fills a free slot; 1 when it did, 0 when the slot was busy (or is not a slot of the pool).
int arrow_start(int slot, double x, double y, int angle);
// Moves and draws every flying arrow; arrows beyond the area around the window are freed.
void arrows_update();

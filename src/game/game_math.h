// Small numeric helpers the game's objects share: pi, headings toward points, facing rules.
#pragma once

#include <cmath>

// The game works with this value of pi everywhere (single precision).
inline constexpr float kPi = 3.141592f;

// Heading in radians from an offset (dx, dy): atan(dy / dx), turned by pi for a negative dx.
// A zero dx becomes 1e-8 so the division stays finite; results lie in (-pi/2, 3pi/2).
inline float heading_toward(float dx, float dy) {
  if (dx == 0.0f) dx = 1e-8f;
  float h = static_cast<float>(std::atan(dy / dx));
  if (dx < 0.0f) h += kPi;
  return h;
}

// Companion sheet row (0 down, 1 right, 2 up, 3 left) for a heading; later tests override earlier.
inline int companion_facing_for(float h) {
  int facing = 0;
  if (h >= -1.0f && h <= 0.5f) facing = 1;
  if (h >= 0.5f && h <= 2.0f) facing = 0;
  if (h >= 2.0f && h <= 4.0f) facing = 3;
  if (h >= 4.0f || h <= -1.0f) facing = 2;
  return facing;
}

// Enemy sheet row (0 down, 1 left, 2 right, 3 up) for a heading; later tests override earlier.
inline int enemy_facing_for(float h, int current) {
  int facing = current;
  if (h >= -1.0f && h <= 0.5f) facing = 2;
  if (h >= 0.5f && h <= 2.0f) facing = 0;
  if (h >= 2.0f && h <= 4.0f) facing = 1;
  if (h >= 4.0f || h <= -1.0f) facing = 3;
  return facing;
}

// Blit positions: floats truncated toward zero, as a conversion to int does.
inline int trunc_int(float v) { return static_cast<int>(v); }

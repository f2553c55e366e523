// The three companions: waiting, resting, following, flying, landing, gathering and riding.
#pragma once

#include <cstdint>

// Companion states in `companion_state`.
inline constexpr int kAbsent = 0;
inline constexpr int kFollowing = 1;
inline constexpr int kResting = 2;
inline constexpr int kWaiting = 3;
inline constexpr int kFlying = 4;
inline constexpr int kLanded = 5;
inline constexpr int kGathering = 6;
inline constexpr int kRiding = 7;
inline constexpr int kSpreading = 8;

struct Companion {
  float x, y;                        // top-left of the 56 x 56 sprite
  float vx, vy;                      // pixels per second, applied at the start of the next frame
  float heading;                     // radians toward the current target
  std::int32_t frame_col, frame_row; // sheet cell drawn this frame
  float anim_timer;
  std::int32_t anim_count;
  std::int32_t facing;               // 0 down, 1 right, 2 up, 3 left
  std::int32_t flight_flip;          // flight animation toggle
  std::int32_t knock_stage;          // below 2 while knocked down
  float land_timer;                  // seconds spent landed
  std::int32_t effect_dx, effect_dy; // offset of the flight effect (companion 0)
  float follow_timer;                // seconds since the player was last within 76 pixels
  std::int32_t slot_dx, slot_dy;     // target slot's offset from the player's centre
  std::int32_t flight_dir;           // flight angle in steps of 45 degrees
  std::int32_t launch_facing;        // the player's facing at the launch
  std::int32_t launch_result;        // swing result received this frame
  float flight_dist;                 // distance flown since the launch
  std::int32_t hit_dx, hit_dy;       // hit point's offset from the centre while flying
  std::uint8_t blocked;              // an enemy blocks the next step
  float return_speed_x, return_speed_y;  // gathering speeds, set at a room change
  std::uint8_t powered;              // sweet-spot launch: faster, bigger shock field
  float knock_heading;               // radians; chooses the row while knocked
  std::uint8_t hit_lock;             // knocked or blinking: cannot be knocked again
  float blink_timer;                 // seconds of blinking left
  std::int32_t blink_phase;          // 0 visible, otherwise hidden
};

struct Companions {
  std::int32_t companion_state[3];
  std::int32_t companion_slot[3];    // formation slot 0 above, 1 right, 2 below, 3 left; -1 none
  Companion companion[3];
};
extern Companions companions;

// Back to static start values: every companion absent.
void companions_reset();

// Once per frame, companions 0, 1, 2 in turn: blocking, spawn, update, follow check.
void companions_update();
// The V key: companions that follow or wait within 174 pixels come to a slot.
void companions_call();
void companion_spawn(int i);
void companion_update(int i);
void companion_follow_check(int i);
void companion_call(int i);
// The free slot nearest to the companion at (x, y), excluding the slots of `count` others.
int choose_slot(int excluded1, int excluded2, int count, float x, float y);

// Companions: the per-frame update of each companion through its states, slots and launches.
#include "game/companions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/bootstrap.h"
#include "game/enemies.h"
#include "game/game_math.h"
#include "game/hits.h"
#include "game/overlays.h"
#include "game/player.h"
#include "game/world.h"
#include "ku/draw.h"
#include "ku/system.h"

// Runs the three companions, each a small state machine kept in `companions`. Once a frame
// companions_update takes them in turn: it tests the coming step against the enemies, spawns a
// companion that is absent, moves, launches and draws it, then decides whether it rests or
// follows. A frame moves with the velocity that the previous frame's state step left behind and
// then works out the next one, so the blocking test has to come before the move. The slot numbers
// are shared, so that companions choosing a place around the player avoid those already held.
Companions companions;

// Zero is kAbsent, so the next companions_update spawns all three again.
void companions_reset() { std::memset(&companions, 0, sizeof companions); }

namespace {

constexpr int kSize = 56;
// 72 pixels lies inside the 76 at which companion_follow_check puts a companion to rest, so a
// follower stops by the time it reaches its slot.
constexpr int slot_offsets[4][2] = {{0, -72}, {72, 0}, {0, 72}, {-72, 0}};
constexpr int companion_walk_cols[4] = {2, 3, 4, 5};

// What a launch sets, by the player's facing at the launch.
struct Launch {
  int flight_dir, facing, effect_dx, effect_dy, hit_dx, hit_dy;
};
// Indexed by the player's facing, 0 to 7. Facing 0 has flight_dir 2, which is 90 degrees and
// straight down, with the hit point 52 pixels below the centre. The diagonals, 4 to 7, use the
// right or left facing.
constexpr Launch launch_tables[8] = {
    {2, 0, -28, 0, 0, 52},    {0, 1, 0, -28, 52, 0},     {6, 2, -28, -56, 0, -52},
    {4, 3, -56, -28, -52, 0}, {1, 1, 0, 0, 52, 52},      {7, 1, 0, -56, 52, -52},
    {3, 3, -56, 0, -52, 52},  {5, 3, -56, -56, -52, -52},
};

float player_centre_x() { return player.player_x + 48.0f; }
float player_centre_y() { return player.player_y + 48.0f; }

float distance_to_player(const Companion& c) {
  const float dx = player_centre_x() - (c.x + 28.0f);
  const float dy = player_centre_y() - (c.y + 28.0f);
  return std::sqrt(dx * dx + dy * dy);
}

// A step toward the princess's centre that ends on it at the most. A gathering companion's speeds
// are twice its starting offsets; without the bound a far one passes her centre on every step and
// swings around her for ever, and the room change that waits for it never starts its scroll.
float step_no_further_than(float step, float remaining) {
  // Works on one axis at a time: a step of -10 with -4 remaining becomes -4. When the signs
  // differ, the step leads away from the target and there is nothing to overshoot, so it passes
  // unchanged.
  if (step > 0.0f && remaining >= 0.0f) return std::min(step, remaining);
  if (step < 0.0f && remaining <= 0.0f) return std::max(step, remaining);
  return step;
}

// Shows the four walking columns in turn, `step` seconds each; the row is the facing.
void walk_animation(Companion& c, float dt, float step) {
  c.anim_timer += dt;
  if (c.anim_timer > step) {
    c.anim_timer = 0.0f;
    c.anim_count += 1;
    if (c.anim_count >= 4) c.anim_count = 0;
  }
  c.frame_col = companion_walk_cols[c.anim_count];
  c.frame_row = c.facing;
}

// Heads for the slot around the player at 80 px/s; returns the distance to the slot.
float head_for_slot(int i, float dt) {
  Companion& c = companions.companion[i];
  // The slot must be 0 to 3 here. States that hold no slot store -1, so a slot has to be assigned
  // before a companion starts following or spreading.
  const int slot = companions.companion_slot[i];
  c.slot_dx = slot_offsets[slot][0];
  c.slot_dy = slot_offsets[slot][1];
  const float dx = player_centre_x() + static_cast<float>(c.slot_dx) - (c.x + 28.0f);
  const float dy = player_centre_y() + static_cast<float>(c.slot_dy) - (c.y + 28.0f);
  c.heading = heading_toward(dx, dy);
  c.vx = static_cast<float>(std::cos(static_cast<double>(c.heading)) * 80.0);
  c.vy = static_cast<float>(std::sin(static_cast<double>(c.heading)) * 80.0);
  c.facing = companion_facing_for(c.heading);
  walk_animation(c, dt, 0.3f);
  return std::sqrt(dx * dx + dy * dy);
}

// Slot choice for companion i, excluding the slots held by the other present companions.
int choose_slot_for(int i) {
  int excluded[2] = {-1, -1};
  int count = 0;
  for (int j = 0; j < 3; ++j) {
    if (j == i || companions.companion_state[j] == kAbsent) continue;
    // A companion without a slot contributes -1, which matches no slot and so excludes nothing.
    if (count < 2) excluded[count] = companions.companion_slot[j];
    ++count;
  }
  const Companion& c = companions.companion[i];
  return choose_slot(excluded[0], excluded[1], count, c.x, c.y);
}

void launch(int i, int result, int player_facing) {
  Companion& c = companions.companion[i];
  if (overlays.shown) kuDraw::Print(trunc_int(c.x), trunc_int(c.y - 10.0f), "あたった！！");
  c.launch_facing = player_facing;
  c.anim_count = 0;
  c.flight_dist = 0.0f;
  companions.companion_state[i] = kFlying;
  // Set but not cleared here: a powered companion struck again in flight with result 1 stays
  // powered.
  if (result == 2) c.powered = 1;
  c.launch_result = 0;
  const Launch& l = launch_tables[c.launch_facing];
  c.flight_dir = l.flight_dir;
  c.facing = l.facing;
  c.effect_dx = l.effect_dx;
  c.effect_dy = l.effect_dy;
  c.hit_dx = l.hit_dx;
  c.hit_dy = l.hit_dy;
}

// The behaviour of each state, handled in ascending order so that a change to a higher state
// runs that state's step in the same frame.
void state_behaviour(int i, float dt) {
  Companion& c = companions.companion[i];
  // A reference, so a state changed in one block is seen by the blocks below it. A change to a
  // lower state, such as landed to waiting, takes effect in the next frame.
  int& state = companions.companion_state[i];

  if (state == kFollowing) head_for_slot(i, dt);

  if (state == kResting || state == kWaiting) {
    c.vx = c.vy = 0.0f;
    // Gives the slot up, so that the others may choose it.
    companions.companion_slot[i] = -1;
    c.anim_timer += dt;
    if (c.anim_timer > 0.3f) {
      c.anim_timer = 0.0f;
      c.anim_count += 1;
      if (c.anim_count > 1) c.anim_count = 0;
    }
    c.frame_col = c.anim_count;
    c.frame_row = c.facing;
  }

  if (state == kFlying) {
    const float angle = static_cast<float>(c.flight_dir * 45) * kPi / 180.0f;
    c.vx = static_cast<float>(std::cos(static_cast<double>(angle)) * 200.0);
    c.vy = static_cast<float>(std::sin(static_cast<double>(angle)) * 200.0);
    if (c.powered) {
      c.vx *= 1.5f;
      c.vy *= 1.5f;
      // Counts the distance by time, not by actual movement, so a flight held up by an enemy still
      // ends on schedule: 300 / 200 = 1.5 s, or 300 / 300 = 1 s when powered.
      c.flight_dist += dt * 200.0f * 1.5f;
    } else {
      c.flight_dist += dt * 200.0f;
    }
    companions.companion_slot[i] = -1;
    c.anim_timer += dt;
    if (c.anim_timer > 0.3f) {
      c.anim_timer = 0.0f;
      c.flight_flip += 1;
      if (c.flight_flip > 1) c.flight_flip = 0;
    }
    c.frame_col = c.launch_facing;
    c.frame_row = 4 + c.flight_flip;
    if (i == 0) {
      const int sx = kSize * c.launch_facing;
      const int sy = kSize * c.flight_flip;
      // The added 28 puts the effect half a sprite ahead: for facing 0 the offsets -28 and 0 give
      // x + 0 and y + 28, below the companion.
      kuDraw::Blit(trunc_int(c.x) + c.effect_dx + 28, trunc_int(c.y) + c.effect_dy + 28,
                   pictures.obj_damenzu_ef00, sx, sy, sx + kSize, sy + kSize);
    }
    if (c.flight_dist >= 300.0f) {
      state = kLanded;
      c.anim_timer = 0.0f;
    }
  }

  if (state == kLanded) {
    c.vx = c.vy = 0.0f;
    companions.companion_slot[i] = -1;
    c.land_timer += dt;
    if (c.land_timer > 1.0f) {
      state = kWaiting;
      c.land_timer = 0.0f;
    }
    c.frame_col = 8;
    c.frame_row = c.facing;
  }

  if (state == kGathering) {
    const float dx = player_centre_x() - (c.x + 28.0f);
    const float dy = player_centre_y() - (c.y + 28.0f);
    c.heading = heading_toward(dx, dy);
    c.vx = static_cast<float>(std::cos(static_cast<double>(c.heading)) * c.return_speed_x);
    c.vy = static_cast<float>(std::sin(static_cast<double>(c.heading)) * c.return_speed_y);
    c.facing = companion_facing_for(c.heading);
    walk_animation(c, dt, 0.6f);
    if (std::fabs(dx) < 8.0f && std::fabs(dy) < 8.0f) state = kRiding;
  }

  if (state == kRiding) {
    // Overrides whatever the movement step did this frame, so the companion stays fixed to the
    // player until the room scroll ends.
    c.x = player.player_x + 24.0f;
    c.y = player.player_y + 24.0f;
    walk_animation(c, dt, 0.6f);
    if (world.room_scroll == 0) state = kSpreading;
  }

  if (state == kSpreading) {
    const float d = head_for_slot(i, dt);
    // At 80 pixels per second a frame of 1/60 s covers about 1.3 pixels, so a companion cannot
    // jump across the 2 pixel radius. Being blocked also ends the state, since the slot may be out
    // of reach.
    if (d < 2.0f || c.blocked) state = kResting;
  }
}

}  // namespace

void companion_spawn(int i) {
  if (companions.companion_state[i] != kAbsent) return;
  Companion& c = companions.companion[i];
  c.x = 280.0f + 110.0f * static_cast<float>(i);
  c.y = 240.0f;
  companions.companion_slot[i] = i;
  companions.companion_state[i] = kWaiting;
  // Any value from 2 up means not knocked; the zero left by the reset would start the companion
  // knocked down.
  c.knock_stage = 3;
}

void companion_update(int i) {
  if (companions.companion_state[i] == kAbsent) return;
  const float dt = kuSystem::shell.frame_time;
  Companion& c = companions.companion[i];

  // Taken before the stage advances, so the frame in which it reaches 2 still counts as knocked
  // and draws column 8. Normal behaviour resumes in the next frame.
  const bool knocked = c.knock_stage < 2;
  if (knocked) {
    // Knocked down: two frames of 0.3 s in place; nothing else runs.
    c.anim_timer += dt;
    if (c.anim_timer > 0.3f) {
      c.knock_stage += 1;
      c.anim_timer = 0.0f;
    }
    c.frame_col = c.knock_stage + 6;
    c.frame_row = companion_facing_for(c.knock_heading);
  } else {
    // Uses the velocity that companions_update has just tested for blocking. A blocked companion
    // stays put but still goes through its state step.
    if (!c.blocked) {
      float step_x = dt * c.vx;
      float step_y = dt * c.vy;
      if (companions.companion_state[i] == kGathering) {
        step_x = step_no_further_than(step_x, player_centre_x() - (c.x + 28.0f));
        step_y = step_no_further_than(step_y, player_centre_y() - (c.y + 28.0f));
      }
      c.x += step_x;
      c.y += step_y;
    }

    // Any companion the live action frame touches is launched, also one already flying.
    int player_facing = 0;
    c.launch_result =
        player_swing_test(trunc_int(c.x), trunc_int(c.y), kSize, kSize, 48, 48, &player_facing);
    if (c.launch_result == 1 || c.launch_result == 2) launch(i, c.launch_result, player_facing);

    const int state = companions.companion_state[i];
    // Read after a possible launch, so a new powered flight keeps its flag. The flag lasts through
    // landing and is dropped once the companion is in another state.
    if (state != kFlying && state != kLanded) c.powered = 0;

    state_behaviour(i, dt);

    if (c.blink_timer > 0.0f) {
      c.blink_timer -= dt;
      // Alternates every 0.1 s: 0.95 s left gives 9, odd and hidden; 0.85 s gives 8, visible.
      c.blink_phase = static_cast<int>(c.blink_timer * 10.0f) % 2;
    } else {
      c.blink_phase = 0;
      // Reached only when not knocked and with no blinking left, so the lock covers both the fall
      // and the blinking after it.
      c.hit_lock = 0;
    }
  }

  if (c.blink_phase == 0 || knocked) {
    const int sx = kSize * c.frame_col;
    const int sy = kSize * c.frame_row;
    kuDraw::Blit(trunc_int(c.x), trunc_int(c.y), pictures.obj_damenzu[i], sx, sy, sx + kSize,
                 sy + kSize);
  }
  if (overlays.shown) kuDraw::Print(100 + 50 * i, 200, "%d=%d", i, companions.companion_state[i]);
}

void companion_follow_check(int i) {
  int& state = companions.companion_state[i];
  if (state != kFollowing && state != kResting && state != kWaiting) return;
  Companion& c = companions.companion[i];
  const float d = distance_to_player(c);
  // A waiting companion starts to take part only here, once the player comes within 76 pixels.
  // From then on it follows by itself when she has been farther away for over half a second.
  if (d < 76.0f) {
    state = kResting;
    c.follow_timer = 0.0f;
  } else if (d > 76.0f && c.follow_timer > 0.5f && state == kResting) {
    companions.companion_slot[i] = choose_slot_for(i);
    state = kFollowing;
  } else {
    c.follow_timer += kuSystem::shell.frame_time;
  }
}

int choose_slot(int excluded1, int excluded2, int count, float x, float y) {
  // Also the search limit: if no allowed slot is nearer than 800 pixels, slot 0 is returned, even
  // when it is excluded. On equal distances the lower slot number wins.
  float best_distance = 800.0f;
  int best_slot = 0;
  for (int k = 0; k < 4; ++k) {
    const float dx = player_centre_x() + static_cast<float>(slot_offsets[k][0]) - (x + 28.0f);
    const float dy = player_centre_y() + static_cast<float>(slot_offsets[k][1]) - (y + 28.0f);
    const float d = std::sqrt(dx * dx + dy * dy);
    bool allowed = true;
    if (count == 2) allowed = k != excluded1 && k != excluded2;
    if (count == 1) allowed = k != excluded1;
    if (d < best_distance && allowed) {
      best_distance = d;
      best_slot = k;
    }
  }
  return best_slot;
}

void companion_call(int i) {
  // Acts at once, without the half-second delay of companion_follow_check. A companion already
  // following chooses again, and its own present slot remains open to it.
  if (distance_to_player(companions.companion[i]) < 174.0f) {
    companions.companion_state[i] = kFollowing;
    companions.companion_slot[i] = choose_slot_for(i);
  }
}

void companions_call() {
  for (int i = 0; i < 3; ++i) {
    const int state = companions.companion_state[i];
    if (state == kFollowing || state == kWaiting) companion_call(i);
  }
}

void companions_update() {
  const float dt = kuSystem::shell.frame_time;
  for (int i = 0; i < 3; ++i) {
    Companion& c = companions.companion[i];
    const int state = companions.companion_state[i];
    if (state == kGathering || state == kRiding) {
      // Gathering and riding companions pass through enemies.
      for (Companion& other : companions.companion) other.blocked = 0;
    } else {
      const float nx = c.x + c.vx * dt;
      const float ny = c.y + c.vy * dt;
      int count = 0;
      // Relies on the enemy kinds being consecutive numbers from kSoldierA to kShield.
      for (int kind = kSoldierA; kind <= kShield; ++kind) count += enemy_blocks(kind, nx, ny, i);
      c.blocked = count > 0 ? 1 : 0;
      // Companion 0 flies through enemies, while the other two are stopped by them.
      if (i == 0 && state == kFlying) c.blocked = 0;
    }
    companion_spawn(i);
    companion_update(i);
    companion_follow_check(i);
  }
}

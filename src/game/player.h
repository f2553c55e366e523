// The princess: eight-way walking, the three-frame action that launches companions, her sheet.
#pragma once

#include <cstdint>

// Player record; `player_ready` sits beside it and says the record has been initialised.
struct Player {
  float player_x, player_y;  // top-left of the 96 x 96 sprite, window pixels
  float heading;             // degrees: 0 right, 90 down; 400 = no movement this frame
  std::int32_t move_code;    // held arrows: up 1, right 10, down 100, left 1000
  std::uint8_t acting;       // 1 while the action plays
  std::int32_t frame;        // animation frame: 0..1 idle, 0..3 walking, 0..2 acting
  std::int32_t facing;       // sheet row 0..7
  float anim_timer;
  std::int32_t frame_step;   // +1 or -1: direction of the walk ping-pong
  std::int32_t key_up, key_down, key_right, key_left;
  std::int32_t key_v, key_c;
  std::int32_t player_ready;
};
extern Player player;

// Back to static start values (all zero, not yet initialised).
void player_reset();

// Once per frame: keys, the action, movement, the range rings, animation and drawing.
void player_update();
// First-frame set-up: position (300, 430), facing down.
void player_init();

// Contact test of the live third action frame against a companion's box. Returns 0 (no contact),
// 1 (contact) or 2 (sweet spot) and the player's facing in *facing.
int player_swing_test(int x, int y, int w, int h, int bw, int bh, int* facing);

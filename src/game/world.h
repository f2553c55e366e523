// The world of 6 x 6 rooms: the tile map, the room pictures, room changes and the world scroll.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int kMapRows = 432;     // map cells down (72 per room)
inline constexpr int kMapColumns = 576;  // map cells across (96 per room)
inline constexpr int kRooms = 6;         // rooms per world row and column
inline constexpr int kRoomWidth = 768;
inline constexpr int kRoomHeight = 576;

// Room-change directions in `room_dir`.
inline constexpr int kRoomNone = 0, kRoomRight = 1, kRoomLeft = 2, kRoomUp = 3, kRoomDown = 4;

struct World {
  std::int32_t map_data[kMapRows][kMapColumns];  // map-chip index per 8 x 8 cell, [y][x]
  bool map_loaded;                               // the file is read and the rooms drawn once
  std::int32_t room_col, room_row;               // current room, 0..5 each
  std::int32_t room_dir;                         // room change under way (kRoom...)
  std::int32_t room_scroll;                      // 1 from a detected change until its scroll ends
  float scroll_x, scroll_y;                      // world scroll position in pixels
  float scroll_speed_x, scroll_speed_y;          // pixels per second, only during a scroll
  float scroll_done_x, scroll_done_y;            // distance scrolled in the current change
  float shift_speed;                             // carry speed for the player
  float player_shift_vx, player_shift_vy;        // carry velocity applied during the scroll
};
extern World world;

// Everything back to zero: empty map, not loaded, room (0, 0), no scroll.
void world_reset();

// Once per frame: the one-time map load, room-change detection, the scroll step, the rooms.
void world_update();
// First call only: reads "map_data.txt" from the working directory and draws the rooms.
void map_load();
// Reads up to 432 x 576 numbers from an open map file into `map_data`; see world.cpp for the
// rules on short files and text that is not a number. Returns how many numbers were read.
int map_read(std::FILE* file);
// Draws the 36 room pictures from `map_data` through the back buffer.
void rooms_prerender();
// Gives the three companions different formation slots for a room change (slot code 0 up,
// 1 down, 2 right, 3 left).
void companion_slots_assign(int slot_code);
// Advances the scroll position and blits all 36 rooms.
void rooms_draw();

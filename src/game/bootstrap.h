// The game's two hooks into the shell: start-up (display, pictures, rooms) and scene 1's frame.
#pragma once

// Object numbers of every picture the game draws, as the loaders returned them.
struct GamePictures {
  int obj_en = 0;              // small range ring (radius 76)
  int obj_en1 = 0;             // large range ring (radius 150)
  int obj_m_cp = 0;            // map-chip sheet, 80 chips of 8 x 8 per sheet row
  int obj_room[6][6] = {};     // room pictures, [room column][room row]
  int obj_waku = 0;            // the 800 x 600 frame drawn over everything
  int obj_biribiri = 0;        // shock field
  int obj_g_a[2] = {};         // soldier A's swing, vertical and horizontal
  int obj_ya = 0;              // arrows
  int obj_atya = 0;            // archer sheet
  int obj_tate1 = 0;           // shield enemy sheet
  int obj_enemy00[2] = {};     // soldier A and B sheets
  int obj_princess = 0;        // the player's sheet
  int obj_damenzu[3] = {};     // companion sheets
  int obj_damenzu_ef00 = 0;    // companion 0's flight effect
};
extern GamePictures pictures;

// Picture set of the run: 1 selects the damenzu1 companion sheets and draws the range rings.
inline constexpr int picture_set = 1;

// Every game frame advances the world by exactly this much, whatever the shell measured.
inline constexpr float kGameFrameTime = 1.0f / 60.0f;

// Called once by the shell after the window is shown.
void game_bootstrap();
// Scene 1's frame routine.
void game_frame();

// Puts every game module (pictures, world, player, companions, enemies, arrows) back to its
// start values, as at program start. Tests call it between scenarios.
void game_reset();

// Start-up of the game and the order in which one game frame updates and draws its objects.
#include "game/bootstrap.h"

#include "game/archer_shield.h"
#include "game/arrows.h"
#include "game/companions.h"
#include "game/enemies.h"
#include "game/overlays.h"
#include "game/player.h"
#include "game/world.h"
#include "ku/draw.h"
#include "ku/system.h"

GamePictures pictures;

namespace {

int load(const char* name) { return kuDraw::LoadObject(name, 2); }

}  // namespace

void game_bootstrap() {
  kuDraw::Screen(800, 600, 1);

  // Black-keyed pictures: the rings, the map chips and the room pictures.
  pictures.obj_en = load("BMP\\en.BMP");
  pictures.obj_en1 = load("BMP\\en1.BMP");
  pictures.obj_m_cp = load("BMP\\m_cp.bmp");
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) pictures.obj_room[i][j] = kuDraw::CreateObject(768, 576, 2);
  }
  pictures.obj_waku = load("BMP\\waku.BMP");
  pictures.obj_biribiri = load("BMP\\biribiri.bmp");
  pictures.obj_g_a[0] = load("BMP\\g_a1.bmp");
  pictures.obj_g_a[1] = load("BMP\\g_a2.bmp");
  pictures.obj_ya = load("bmp\\Ya.bmp");
  pictures.obj_atya = load("bmp\\atya.bmp");
  pictures.obj_tate1 = load("bmp\\tate1.bmp");

  // The character sheets are keyed on their own top-left pixel from here on.
  kuDraw::SetCornerKey();
  pictures.obj_enemy00[0] = load("bmp\\enemy00_00.bmp");
  pictures.obj_enemy00[1] = load("bmp\\enemy00_01.bmp");
  pictures.obj_princess = load("BMP\\princess.bmp");
  if (picture_set == 1) {
    pictures.obj_damenzu[0] = load("BMP\\damenzu1_00.bmp");
    pictures.obj_damenzu[1] = load("BMP\\damenzu1_01.bmp");
    pictures.obj_damenzu[2] = load("BMP\\damenzu1_02.bmp");
  } else {
    pictures.obj_damenzu[0] = load("BMP\\damenzu_00.bmp");
    pictures.obj_damenzu[1] = load("BMP\\damenzu_01.bmp");
    pictures.obj_damenzu[2] = load("BMP\\damenzu_02.bmp");
  }
  pictures.obj_damenzu_ef00 = load("BMP\\damenzu_ef00.bmp");

  kuSystem::SetFrameRate(75);
  // Scene 1 with a different previous scene: the first frame step runs as a first frame.
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
}

void game_frame() {
  // Game time runs at a fixed sixtieth of a second per frame step, paced 13 ms apart.
  kuSystem::shell.frame_time = kGameFrameTime;
  overlays_update();
  kuDraw::Clear();
  world_update();

  // Each object moves and draws itself; this order is also the drawing order.
  archer_update();
  enemy_respawn_tick(kArcher);
  shield_update();
  enemy_respawn_tick(kShield);
  arrows_update();
  soldier_update(kSoldierA);
  enemy_respawn_tick(kSoldierA);
  soldier_update(kSoldierB);
  enemy_respawn_tick(kSoldierB);
  companions_update();
  player_update();

  kuDraw::Blit(0, 0, pictures.obj_waku, 0, 0, 800, 600);
  kuDraw::Flip();
}

void game_reset() {
  pictures = GamePictures{};
  world_reset();
  player_reset();
  companions_reset();
  enemies_reset();
  arrows_reset();
  archer_shield_reset();
  overlays_reset();
}

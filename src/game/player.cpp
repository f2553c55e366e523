// The player: key polling, eight-way movement, the action, animation and the swing contact test.
#include "game/player.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/bootstrap.h"
#include "game/companions.h"
#include "game/game_math.h"
#include "game/overlays.h"
#include "game/world.h"
#include "ku/draw.h"
#include "ku/system.h"

// Turns key states into the princess's movement, action and sheet cell. player_update works in a
// fixed order: set-up if needed, key polling, starting the action, walking, range rings, then
// animation and drawing. The shared player record carries everything between frames; its frame
// field serves the idle, walking and acting animations alike, so a switch between them has to
// bring it back into range. player_swing_test reads the same record to decide whether her action
// touches a given box.
Player player;

// Clears player_ready too, so the next player_update runs player_init and restores the start
// values that are not zero.
void player_reset() { std::memset(&player, 0, sizeof player); }

namespace {

constexpr int kKeyV = 'V';
constexpr int kKeyC = 'C';
constexpr int player_walk_cols[4] = {2, 3, 4, 5};

struct Direction {
  int move_code;
  float heading;
  int facing;
};
// The eight walking directions; any other key combination stands still.
constexpr Direction kDirections[8] = {
    {1, 270.0f, 2},   {10, 0.0f, 1},     {11, 315.0f, 5},   {100, 90.0f, 0},
    {110, 45.0f, 4},  {1000, 180.0f, 3}, {1001, 225.0f, 7}, {1100, 135.0f, 6},
};

void draw_frame(int column) {
  const int sx = 96 * column;
  const int sy = 96 * player.facing;
  kuDraw::Blit(trunc_int(player.player_x), trunc_int(player.player_y), pictures.obj_princess, sx,
               sy, sx + 96, sy + 96);
}

bool arrow_key_changed(int state) { return state == kuSystem::kKeyPressed || state == kuSystem::kKeyReleased; }

void walk() {
  int code = 0;
  // Each arrow has its own decimal digit, so a sum names one combination: up and right give 11; up
  // and down give 101, which matches no direction and leaves her standing with her old facing. A
  // key counts in its held state, not in the pressed one.
  if (player.key_up == kuSystem::kKeyHeld) code += 1;
  if (player.key_right == kuSystem::kKeyHeld) code += 10;
  if (player.key_down == kuSystem::kKeyHeld) code += 100;
  if (player.key_left == kuSystem::kKeyHeld) code += 1000;
  player.move_code = code;
  player.heading = 400.0f;
  for (const Direction& d : kDirections) {
    if (d.move_code == code) {
      player.heading = d.heading;
      player.facing = d.facing;
    }
  }
  // During a room change she can still turn, but scroll_step in the world code moves her instead.
  if (player.heading < 400.0f && world.room_scroll == 0) {
    const float h = player.heading * kPi / 180.0f;
    // 100 pixels a second in each direction: a frame of 0.02 s is 2 pixels, or about 1.41 on each
    // axis for a diagonal.
    const float step = kuSystem::shell.frame_time * 100.0f;
    player.player_x = static_cast<float>(player.player_x + std::cos(static_cast<double>(h)) * step);
    player.player_y = static_cast<float>(player.player_y + std::sin(static_cast<double>(h)) * step);
  }
}

void animate_and_draw(float dt) {
  const bool any_arrow = player.key_up != 0 || player.key_down != 0 || player.key_left != 0 ||
                         player.key_right != 0;
  if (player.acting) {
    // Shows columns 6 to 8. Drawing comes before the advance, so frame 3 ends the action without
    // being drawn.
    draw_frame(player.frame + 6);
    player.anim_timer += dt;
    if (player.anim_timer > 0.2f) {
      player.anim_timer = 0.0f;
      player.frame += 1;
      if (player.frame >= 3) {
        player.acting = 0;
        player.frame = 0;
        player.frame_step = +1;
      }
    }
  } else if (any_arrow) {
    player.anim_timer += dt;
    if (player.anim_timer > 0.3f) {
      player.anim_timer = 0.0f;
      // The step turns round at both ends: frames 0, 1, 2, 3, 2, 1, 0 show columns 2, 3, 4, 5, 4,
      // 3, 2.
      player.frame += player.frame_step;
      if (player.frame >= 3 || player.frame <= 0) player.frame_step = -player.frame_step;
    }
    draw_frame(player_walk_cols[player.frame]);
  } else {
    player.anim_timer += dt;
    if (player.anim_timer > 0.3f) {
      player.anim_timer = 0.0f;
      player.frame += 1;
      if (player.frame > 1) player.frame = 0;
    }
    draw_frame(player.frame);
  }
}

}  // namespace

void player_init() {
  player.player_x = 300.0f;
  player.player_y = 430.0f;
  player.frame = 0;
  player.facing = 0;
  player.frame_step = +1;
  player.anim_timer = 0.0f;
}

void player_update() {
  const float dt = kuSystem::shell.frame_time;
  if (player.player_ready == 0) {
    player_init();
    player.player_ready = 1;
  }
  // During a room change the key states are frozen at their last values.
  if (world.room_scroll == 0) {
    kuSystem::KeyState(kuSystem::kVkUp, &player.key_up);
    kuSystem::KeyState(kuSystem::kVkDown, &player.key_down);
    kuSystem::KeyState(kuSystem::kVkLeft, &player.key_left);
    kuSystem::KeyState(kuSystem::kVkRight, &player.key_right);
    kuSystem::KeyState(kKeyV, &player.key_v);
    kuSystem::KeyState(kKeyC, &player.key_c);
  }
  if (player.key_v == kuSystem::kKeyPressed) companions_call();
  // The acting test keeps a second press from restarting an action under way.
  if (player.key_c == kuSystem::kKeyPressed && player.acting == 0) {
    player.acting = 1;
    player.anim_timer = 0.0f;
    player.frame = 0;
  }
  // While acting she neither moves nor turns.
  if (player.acting == 0) walk();

  if (picture_set == 1) {
    // Both rings share the sprite's centre: -102 + 150 and -28 + 76 each give 48. Drawn first,
    // they lie beneath her.
    kuDraw::Blit(trunc_int(player.player_x - 102.0f), trunc_int(player.player_y - 102.0f),
                 pictures.obj_en1, 0, 0, 300, 300);
    kuDraw::Blit(trunc_int(player.player_x - 28.0f), trunc_int(player.player_y - 28.0f),
                 pictures.obj_en, 0, 0, 152, 152);
  }

  // A walk has to start at frame 0 with a step of +1; a step of -1 from there would index before
  // player_walk_cols.
  if (arrow_key_changed(player.key_up) || arrow_key_changed(player.key_down) ||
      arrow_key_changed(player.key_left) || arrow_key_changed(player.key_right)) {
    player.frame = 0;
    player.frame_step = +1;
  }
  animate_and_draw(dt);

  if (overlays.shown) kuDraw::Print(500, 200, "%d", player.frame);
}

// w and h locate the box's centre, h also sets the sweet spot's radius, and bw and bh give the
// size for plain contact. *facing is written even when the result is 0.
int player_swing_test(int x, int y, int w, int h, int bw, int bh, int* facing) {
  *facing = player.facing;
  if (player.acting != 1 || player.frame != 2) return 0;

  // Offsets from the player's centre and half-extents beyond half the body, per facing.
  struct Box {
    int dx, dy, ax, ay;
  };
  struct Areas {
    int spot_dx, spot_dy;
    Box a;
    bool has_b;
    Box b;
  };
  // The reach lies a quarter turn to one side of her facing: row 0 (down) puts it 36 pixels to the
  // left, row 1 (right) puts it 36 below. Diagonal rows add a second box to form an L.
  static constexpr Areas kAreas[8] = {
      {-36, 0, {-36, 12, 12, 36}, false, {}},
      {0, 36, {12, 36, 36, 12}, false, {}},
      {36, 0, {36, -12, 12, 36}, false, {}},
      {0, -36, {-12, -36, 36, 12}, false, {}},
      {-36, 36, {-36, 24, 12, 24}, true, {-12, 36, 12, 12}},
      {36, 36, {36, 24, 12, 24}, true, {12, 36, 12, 12}},
      {-36, -36, {-24, -36, 24, 12}, true, {-36, -12, 12, 12}},
      {36, -36, {24, -36, 24, 12}, true, {36, -12, 12, 12}},
  };
  if (player.facing < 0 || player.facing > 7) return 0;
  const Areas& area = kAreas[player.facing];

  const float px = player.player_x + 48.0f;
  const float py = player.player_y + 48.0f;
  const int cx = x + w / 2;
  const int cy = y + h / 2;

  const float sdx = px + static_cast<float>(area.spot_dx) - static_cast<float>(cx);
  const float sdy = py + static_cast<float>(area.spot_dy) - static_cast<float>(cy);
  // Tested before the boxes, so the spot wins where they overlap. Facing down at (300, 430), the
  // spot is (312, 478); a 56 x 56 box at (290, 450) has its centre 6 pixels away, under the limit
  // of 32, so the result is 2.
  if (std::sqrt(sdx * sdx + sdy * sdy) < static_cast<float>(h / 2 + 4)) return 2;

  auto inside = [&](const Box& box) {
    const float bx = px + static_cast<float>(box.dx);
    const float by = py + static_cast<float>(box.dy);
    // The limit on each axis is the sum of the half sizes: bw = 40 and ax = 12 give 32 pixels.
    return std::fabs(bx - static_cast<float>(cx)) < static_cast<float>(bw / 2 + box.ax) &&
           std::fabs(by - static_cast<float>(cy)) < static_cast<float>(bh / 2 + box.ay);
  };
  if (inside(area.a) || (area.has_b && inside(area.b))) return 1;
  return 0;
}

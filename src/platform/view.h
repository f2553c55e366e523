// Where the engine's picture lies in the real window: each game pixel shown as scale x scale
// window pixels, its corner at an offset inside the window (black around it). The engine sees
// only game pixels: the backend maps presents, mouse positions and cursor rectangles through this.
#pragma once

#include <string_view>

#include "platform/geometry.h"

namespace platform {

struct View {
  int scale = 1;
  int offset_x = 0, offset_y = 0;  // window pixels from the client corner to the picture's
  int width = 0, height = 0;       // the picture, in game pixels

  // A window position (client pixels) as the game pixel under it, which may lie outside the
  // picture; to_game_inside holds it at the picture's edge.
  Point to_game(int x, int y) const;
  Point to_game_inside(int x, int y) const;
  // The window pixel at the top-left corner of a game pixel.
  Point to_window(int x, int y) const { return {offset_x + x * scale, offset_y + y * scale}; }
  // A rectangle of game pixels as the window pixels it covers.
  Rect to_window(const Rect& r) const;
};

// The plain window: the picture at scale 1 filling the client area.
View window_view(int width, int height, int scale);

// The picture centred at the largest integer scale that fits an area (a desktop-size full-screen
// window); scale 1, cut at the edges, when even that does not fit.
View fitted_view(int width, int height, int area_width, int area_height);

// The window scale asked for by a KU_SCALE value: "N" (1..16) shows each game pixel as N x N
// window pixels; "auto" the largest N whose window fits 85 % of the desktop in both directions.
// Empty, unreadable or out-of-range values give 1.
int window_scale(std::string_view setting, int width, int height, int desktop_width,
                 int desktop_height);

}  // namespace platform

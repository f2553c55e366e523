// The 800 x 600 frame drawn over the game: stone blocks, a gold lining and gems around the window.
#include "draw.h"
#include "palette.h"
#include "pixel_grid.h"
#include "sheets.h"

namespace artgen {

namespace {
constexpr int kW = 800, kH = 600;
constexpr int kWinX = 16, kWinY = 12, kWinW = 768, kWinH = 576;

bool in_window(int x, int y) { return x >= kWinX && y >= kWinY && x < kWinX + kWinW && y < kWinY + kWinH; }

// Distance of a border pixel from the window (0 = touching it), and whether it lies in the outer
// ring of the picture.
int depth_to_window(int x, int y) {
  int dx = x < kWinX ? kWinX - 1 - x : x >= kWinX + kWinW ? x - (kWinX + kWinW) : -1;
  int dy = y < kWinY ? kWinY - 1 - y : y >= kWinY + kWinH ? y - (kWinY + kWinH) : -1;
  return std::max(dx, dy);
}
}  // namespace

Image make_frame() {
  Image img(kW, kH);
  // Stone blocks: rows of 6 pixels, blocks 14 wide, every other row shifted by half a block.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (in_window(x, y)) continue;
      int row = y / 6, bx = (x + (row % 2) * 7) % 14, by = y % 6;
      int block = (x + (row % 2) * 7) / 14;
      Colour c;
      if (bx == 0 || by == 0) c = pal("slate");
      else if (bx == 1 || by == 1) c = pal("silver");
      else if (bx == 13 || by == 5) c = pal("stone");
      else c = hash_unit(row, block, 3) < 0.3f ? pal("iron") : pal("grey");
      img.set(x, y, c);
    }
  // Gold lining along the window, and a dark line at the very edge of the picture.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (in_window(x, y)) continue;
      int d = depth_to_window(x, y);
      if (d == 0) img.set(x, y, pal("ink"));
      else if (d == 1) img.set(x, y, pal("ochre"));
      else if (d == 2) img.set(x, y, pal("yellow"));
      else if (d == 3) img.set(x, y, pal("tan"));
      else if (d == 4) img.set(x, y, pal("ochre"));
      if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) img.set(x, y, pal("ink"));
      else if (x == 1 || y == 1) img.set(x, y, pal("ochre"));
      else if (x == kW - 2 || y == kH - 2) img.set(x, y, pal("olive"));
    }
  // Gold studs along the bands, gems in the corners and at the middle of each side.
  for (int x = 48; x < kW - 40; x += 64) {
    for (int y : {3, kH - 6}) {
      fill_rect(img, x, y, 3, 3, pal("ochre"));
      img.set(x, y, pal("yellow"));
    }
  }
  for (int y = 44; y < kH - 40; y += 64) {
    for (int x : {5, kW - 8}) {
      fill_rect(img, x, y, 3, 3, pal("ochre"));
      img.set(x, y, pal("yellow"));
    }
  }
  const Image& red = grids["gem_red"];
  const Image& blue = grids["gem_blue"];
  paste(img, red, 3, 2);
  paste(img, red, kW - 3 - red.width, 2);
  paste(img, red, 3, kH - 2 - red.height);
  paste(img, red, kW - 3 - red.width, kH - 2 - red.height);
  paste(img, blue, kW / 2 - blue.width / 2, 3);
  paste(img, blue, kW / 2 - blue.width / 2, kH - 3 - blue.height);
  paste(img, blue, 4, kH / 2 - blue.height / 2);
  paste(img, blue, kW - 4 - blue.width, kH / 2 - blue.height / 2);
  // The window stays clear (written as pure black, the key colour).
  return img;
}

}  // namespace artgen

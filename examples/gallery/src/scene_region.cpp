// Screen-region effects: smoke, blur, zoom, circle mosaic and noise on parts of the back buffer.
// Smoke and the fading blurs build up over frames, so their cells keep their picture in an
// object of their own between frames (kuDraw::GrabScreen).
#include <cmath>
#include <cstdio>

#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

constexpr int kCellW = 266, kCellH = 170;
int kept[9] = {};  // the cells' own pictures (0 where the cell is drawn afresh)

int cell_left(int i) { return (i % 3) * kCellW; }
int cell_top(int i) { return 56 + (i / 3) * kCellH; }

void scene_open() {
  for (int i : {0, 1, 3}) {
    kept[i] = kuDraw::CreateObject(kCellW, kCellH, 2);
    kuDraw::ClearObject(kept[i]);
  }
  // The blur with fading starts from the busy picture.
  kuDraw::BlitOpaqueToObject(kept[3], 0, 0, pictures.busy, cell_left(3), cell_top(3),
                             cell_left(3) + kCellW, cell_top(3) + kCellH);
}

void scene_close() {
  for (int& k : kept) {
    if (k) kuDraw::ReleaseObject(k);
    k = 0;
  }
}

void scene_frame() {
  effect_clock_keys();
  const float t = effect_clock();
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  char params[9][96];
  for (int i = 0; i < 9; ++i) {
    const int l = cell_left(i), top = cell_top(i), w = kCellW, h = kCellH;
    // Region under the cell's labels.
    const int ry = top + 36, rh = h - 36;
    kuDraw::SetClip(l, top, l + w, top + h);
    if (kept[i]) kuDraw::BlitOpaque(l, top, kept[i], 0, 0, w, h);
    // A sprite moving in the cell: the smoke's fire, the blur's brush, the zooms' subject.
    int sx = l + 20 + static_cast<int>((w - 104) * (0.5f + 0.5f * std::sin(t * 1.1f + i)));
    int sy = (i < 2) ? top + h - 64 : ry + 20;
    kuDraw::Blit(sx, sy, pictures.sprites, 64 * (i % 4), 0, 64 * (i % 4) + 64, 64);
    switch (i) {
      case 0:
        kuDraw::Smoke(l, ry, w, rh);
        std::snprintf(params[i], sizeof params[i], "Smoke(%d, %d, %d, %d)", l, ry, w, rh);
        break;
      case 1:
        kuDraw::SmokeFade(1, 1, 0, l, ry, w, rh);
        std::snprintf(params[i], sizeof params[i], "SmokeFade(1, 1, 0, region)");
        break;
      case 2:
        kuDraw::BlurArea(l, ry, w, rh);
        std::snprintf(params[i], sizeof params[i], "BlurArea(%d, %d, %d, %d)", l, ry, w, rh);
        break;
      case 3:
        kuDraw::BlurAreaFade(0, 1, 1, l, ry, w, rh);
        std::snprintf(params[i], sizeof params[i], "BlurAreaFade(0, 1, 1, region)");
        break;
      case 4: {
        int dots = static_cast<int>(t / 2) % 2;
        kuDraw::Zoom2(l, ry, w / 2, rh / 2, dots);
        std::snprintf(params[i], sizeof params[i], "Zoom2(%d, %d, %d, %d, dots %d)", l, ry, w / 2, rh / 2, dots);
        break;
      }
      case 5: {
        int dots = static_cast<int>(t / 2) % 2;
        kuDraw::Zoom4(l, ry, w / 4, rh / 4, dots);
        std::snprintf(params[i], sizeof params[i], "Zoom4(%d, %d, %d, %d, dots %d)", l, ry, w / 4, rh / 4, dots);
        break;
      }
      case 6: {
        int n = 2 + static_cast<int>(t * 2) % 10;
        kuDraw::CircleMosaic(l + w / 2, ry + rh / 2, 60, n);
        std::snprintf(params[i], sizeof params[i], "CircleMosaic(%d, %d, 60, n %d)", l + w / 2, ry + rh / 2, n);
        break;
      }
      case 7: {
        int shift = static_cast<int>(t) % 4;
        kuDraw::Noise(shift, l, ry, w, rh);
        std::snprintf(params[i], sizeof params[i], "Noise(shift %d, region)", shift);
        break;
      }
      default: {
        int shift = 1 + static_cast<int>(t) % 3;
        kuDraw::NoiseRGB(1, 0, 0, shift, l, ry, w, rh);
        std::snprintf(params[i], sizeof params[i], "NoiseRGB(1, 0, 0, shift %d, region)", shift);
        break;
      }
    }
    if (kept[i]) kuDraw::GrabScreen(kept[i], l, top, l + w, top + h);
    kuDraw::SetClip(0, 0, 800, 600);
  }
  for (int i = 0; i < 9; ++i) {
    const int l = cell_left(i), top = cell_top(i);
    kuDraw::FrameRect(l, top, l + kCellW, top + kCellH);
    cell_label(l, top, kCellW, params[i]);
  }
  caption("領域効果  kuDraw::Smoke / BlurArea / Zoom2 / Zoom4 / CircleMosaic / Noise",
          "Space pause, Left/Right step while paused; smoke and the fading blur build up over frames");
}

}  // namespace

const Scene kRegionScene = {"領域効果", "smoke, blur, zoom x2 x4, circle mosaic, noise on the back buffer",
                            scene_open, scene_frame, scene_close};

}  // namespace gallery

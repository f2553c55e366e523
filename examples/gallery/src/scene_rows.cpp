// Row effects: waves, a waving band of tiles, scrolling tiles, mosaic, scan lines, jitter, roll.
// Each draws through the keyed, clipped blit one row at a time, so each cell clips its own.
#include <cmath>
#include <cstdio>

#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

constexpr int kCellW = 200, kCellH = 256;
// Clock reading of the previous frame, from which scene_frame works out how far the effects should
// move.
float last_clock = 0;

// Takes a fresh reading on entry. Otherwise the first frame would hand the effects all the clock
// time passed since the scene was last shown, as one jump.
void scene_open() { last_clock = effect_clock(); }

void scene_frame() {
  effect_clock_keys();
  const float t = effect_clock();
  // The row effects keep their own phases; while paused they are given no frame time.
  const float frame_time = kuSystem::shell.frame_time;
  // Replaces the shared frame time with the change in the effect clock while this scene draws. A
  // paused clock gives 0, and a move from 10.00 to 10.02 gives 0.02. The real value is held in
  // frame_time and put back after the loop.
  kuSystem::shell.frame_time = t - last_clock;
  last_clock = t;
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  char params[8][96];
  const int tex = pictures.texture;
  for (int i = 0; i < 8; ++i) {
    const int l = (i % 4) * kCellW, top = 56 + (i / 4) * kCellH;
    // A 128-wide picture placed 36 in leaves 36 free on each side of the 200-wide cell, room for a
    // wave amplitude of 12.
    const int x = l + 36, y = top + 60;
    // The clip starts 36 rows down, so the effects stay off the label strip.
    kuDraw::SetClip(l, top + 36, l + kCellW, top + kCellH);
    switch (i) {
      case 0:
        kuDraw::WaveBlit(x, y, 12, 2, 180.0f, tex, 0, 0, 128, 128, 0);
        std::snprintf(params[i], sizeof params[i], "WaveBlit(amp 12, period 2, 180, alt 0)");
        break;
      case 1:
        kuDraw::WaveBlit(x, y, 8, 1, 240.0f, tex, 0, 0, 128, 128, 1);
        std::snprintf(params[i], sizeof params[i], "WaveBlit(amp 8, period 1, alt 1)");
        break;
      case 2:
        kuDraw::WaveScrollBlit(x, y, 10, 3, 120.0f, 40.0f, tex, 0, 0, 128, 128);
        std::snprintf(params[i], sizeof params[i], "WaveScrollBlit(10, 3, 120, scroll 40)");
        break;
      case 3:
        // Takes a row range but no left or right edge, so the clip is what holds it to the cell's
        // width. For this cell the rows are 92 to 312.
        kuDraw::WaveTile(top + 36, top + kCellH, 16, 2, 150.0f, 30.0f, pictures.tile, 0, 0, 64, 48);
        std::snprintf(params[i], sizeof params[i], "WaveTile(rows %d-%d, 16, 2, 150, 30)", top + 36, top + kCellH);
        break;
      case 4:
        // Is given no target position at all; the clip alone confines the tiles to this cell.
        kuDraw::TileScroll(30.0f, 20.0f, pictures.tile, 0, 0, 64, 48);
        std::snprintf(params[i], sizeof params[i], "TileScroll(30, 20, tile)");
        break;
      case 5: {
        // Goes from 1 to 12 and starts over, changing twice per clock unit; t = 5.5 gives 1 + 11 %
        // 12 = 12.
        int step = 1 + static_cast<int>(t * 2) % 12;
        kuDraw::MosaicBlit(x, y, step, tex, 0, 0, 128, 128);
        std::snprintf(params[i], sizeof params[i], "MosaicBlit(step %d)", step);
        break;
      }
      case 6: {
        // Alternates between 2 and -4 every two clock units, to show both signs of the step.
        int step = (static_cast<int>(t / 2) % 2) ? -4 : 2;
        kuDraw::ScanlineBlit(x, y, step, tex, 0, 0, 128, 128);
        // Runs from 1 to 9 and is never 0; at t = 0 it is 1 + 4 = 5.
        int amount = 1 + static_cast<int>(8 * (0.5f + 0.5f * std::sin(t)));
        kuDraw::JitterBlit(x + 20, y + 100, amount, pictures.sprites, 0, 0, 64, 64);
        std::snprintf(params[i], sizeof params[i], "ScanlineBlit(step %d) + JitterBlit(%d)", step, amount);
        break;
      }
      default:
        kuDraw::RollBlit(x, y, 1, 40.0f, tex, 0, 0, 128, 128);
        std::snprintf(params[i], sizeof params[i], "RollBlit(forward 1, speed 40)");
        break;
    }
    // Back to the full screen, so the frame and label are not cut off by the effect's clip.
    kuDraw::SetClip(0, 0, 800, 600);
    kuDraw::FrameRect(l, top, l + kCellW, top + kCellH);
    cell_label(l, top, kCellW, params[i]);
  }
  // Has to run on every path out of the drawing above, or the rest of the program would go on with
  // this scene's time, which is 0 while paused.
  kuSystem::shell.frame_time = frame_time;
  caption("行効果  kuDraw::WaveBlit / WaveTile / TileScroll / MosaicBlit / ScanlineBlit / JitterBlit / RollBlit",
          "Space pause, Left/Right step while paused; each row is a clipped, keyed blit");
}

}  // namespace

const Scene kRowsScene = {"行効果", "waves, wave tiles, tile scroll, mosaic, scan lines, jitter, roll",
                          scene_open, scene_frame, nullptr};

}  // namespace gallery

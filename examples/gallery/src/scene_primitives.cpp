// Primitives: lines, rectangles, hatched polygons, Bezier curves, pixels, inversion, screenshots.
#include <cmath>
#include <cstdio>

#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// Pen width shared by the shapes, held between 1 and 12 by the key checks in scene_frame.
int pen = 2;
// Number for the next screenshot file. scene_open leaves it alone, so coming back to the scene
// does not overwrite shots taken earlier in the same run.
int shots = 0;
// Result of the last SaveScreen; -1 means none since the scene opened, which hides the two lines
// about it.
int last_save = -1;

void scene_open() {
  pen = 2;
  last_save = -1;
}

void scene_frame() {
  effect_clock_keys();
  if (pressed(kuSystem::kVkUp) && pen < 12) ++pen;
  if (pressed(kuSystem::kVkDown) && pen > 1) --pen;
  const float t = effect_clock();
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  caption("図形とスクリーンショット  kuDraw::Line / Rectangle / Polygon / Bezier / InvertRect / SaveScreen",
          "Up/Down pen width, P screenshot, Space pause, Left/Right step while paused");
  text_begin(13);
  // Lines fanning out, the pen width on keys.
  panel(10, 64, 260, 300);
  for (int k = 0; k < 8; ++k) {
    // With the 0.6 below, neighbouring lines are 0.12 radians apart and the whole fan turns by 0.3
    // radians per clock unit.
    float a = k * 0.2f + t * 0.5f;
    kuDraw::Line(30, 90, 30 + int(210 * std::cos(a * 0.6f)), 90 + int(190 * std::sin(a * 0.6f)),
                 k % 2 ? kYellow : kCyan, pen);
  }
  text(16, 280, "kuDraw::Line(x1, y1, x2, y2, colour, pen %d)", pen);
  // Rectangles.
  panel(270, 64, 530, 300);
  // Each rectangle is inset by 20 across and 16 down from the one before and drawn over it; the
  // innermost, k = 3, spans (350, 132) to (450, 212).
  for (int k = 0; k < 4; ++k)
    kuDraw::Rectangle(290 + 20 * k, 84 + 16 * k, 510 - 20 * k, 260 - 16 * k,
                      k % 2 ? 0x3F3F74 : 0x6E5B5B, k % 2 ? kYellow : kWhite, pen);
  text(276, 280, "kuDraw::Rectangle(l, t, r, b, fill, line, pen %d)", pen);
  // The three hatch modes of Polygon.
  panel(540, 64, 790, 300);
  for (int mode = 0; mode < 3; ++mode) {
    int x = 556 + 78 * mode;
    kuDraw::Point star[5];
    for (int k = 0; k < 5; ++k) {
      // Starts at -pi/2, which is straight up because screen y grows downwards, and steps by 4/5
      // pi (144 degrees). Each step skips one corner of the pentagon, so joining the points in
      // order gives a five-pointed star; a step of 72 degrees would give a plain pentagon.
      float a = -1.5708f + k * 2.5133f + t * 0.3f;
      star[k] = {x + 32 + int(32 * std::cos(a)), 150 + int(40 * std::sin(a))};
    }
    // The stars stop at pen 3 even when the other shapes use a wider one.
    kuDraw::Polygon(star, 5, kPink, 0x202040, pen > 3 ? 3 : pen, mode);
    text(x + 8, 204, "mode %d", mode);
  }
  text(548, 240, "kuDraw::Polygon(points, 5, colour,");
  text(548, 258, "  background, pen, hatch 0 / 1 / 2)");
  // A Bezier curve with moving control points, the points marked by SetPixel crosses.
  panel(10, 310, 400, 560);
  // Only the second and fifth points move, and only up and down; at t = 0 they are at y 330 and
  // 380.
  kuDraw::Point b[7] = {{30, 500},
                        {90, 330 + int(60 * std::sin(t))},
                        {160, 540},
                        {210, 420},
                        {260, 300 + int(80 * std::cos(t * 1.3f))},
                        {330, 540},
                        {380, 360}};
  kuDraw::Bezier(b, 7, kCyan, pen);
  for (const kuDraw::Point& q : b)
    for (int d = -3; d <= 3; ++d) {
      // The two arms run from -3 to 3, making a cross seven pixels wide centred on the point.
      kuDraw::SetPixel(q.x + d, q.y, kYellow);
      kuDraw::SetPixel(q.x, q.y + d, kYellow);
    }
  text(16, 540, "kuDraw::Bezier(points, 7, colour, pen %d); kuDraw::SetPixel", pen);
  // Inversion and a pixel read back.
  panel(410, 310, 790, 560);
  // Swings between 440 and 720, starting from 580 at t = 0, where the inverted band covers x 520
  // to 640.
  int ix = 430 + int(150 + 140 * std::sin(t * 0.8f));
  kuDraw::Blit(440, 340, pictures.sprites, 0, 0, 256, 64);
  // The order matters: the sprites are drawn, then inverted, then read. Row 372 lies within the
  // band's rows 330 to 420, so GetPixel reports the colour after inversion.
  kuDraw::InvertRect(ix - 60, 330, ix + 60, 420);
  int r = 0, g = 0, bl = 0;
  kuDraw::GetPixel(ix, 372, &r, &g, &bl);
  text(420, 440, "kuDraw::InvertRect(%d, 330, %d, 420)", ix - 60, ix + 60);
  text(420, 460, "kuDraw::GetPixel(%d, 372) = red %d green %d blue %d", ix, r, g, bl);
  // The screenshot: the frame as it is before the labels below.
  if (pressed('P')) {
    char name[64];
    // The number goes up whatever SaveScreen returns, so each press uses a new name; the label
    // below therefore needs shots - 1.
    std::snprintf(name, sizeof name, "gallery_shot%d.bmp", shots++);
    last_save = kuDraw::SaveScreen(name, 800, 600);
  }
  if (last_save >= 0) {
    text(420, 500, "kuDraw::SaveScreen(\"gallery_shot%d.bmp\", 800, 600) = %d", shots - 1, last_save);
    text(420, 520, "(24-bit BMP beside the program)");
  }
  text_end();
}

}  // namespace

const Scene kPrimitivesScene = {"図形とスクリーンショット", "Line, Rectangle, Polygon hatches, Bezier, InvertRect, SaveScreen",
                                scene_open, scene_frame, nullptr};

}  // namespace gallery

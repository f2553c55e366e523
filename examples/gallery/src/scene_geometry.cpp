// Geometric effects: rotations (plain, tiled, zoomed), the rotating floor, ripple, smear, tunnel.
#include <cmath>
#include <cstdio>

#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// Four columns of 200 fill the 800-pixel screen width. Two rows of 256 starting at y 56 end at y
// 568.
constexpr int kCellW = 200, kCellH = 256;
// The tunnel is drawn at (l + 4, t + 48), so 192 x 200 ends at 196 of 200 across and 248 of 256
// down, just inside its cell.
constexpr int kTunnelW = 192, kTunnelH = 200;
// Result of MakeTunnel. The Tunnel cell draws only when it is nonzero and prints the value either
// way.
int tunnel_ok = 0;

void scene_open() {
  tunnel_ok = kuDraw::MakeTunnel(128, 128, kTunnelW, kTunnelH, -1, -1, -1, 0, 0, 0);
}

// One effect cell. draw paints the effect inside the given rectangle and must also write its label
// into params: scene_frame prints that buffer straight afterwards and does not initialise it.
struct Cell {
  const char* call;
  void (*draw)(int l, int t, int r, int b, float time, char* params, int size);
};

// 40 steps per clock unit, wrapped at 360, so a turn takes 9 units; t = 10 gives 400 % 360 = 40.
int angle(float t) { return static_cast<int>(t * 40) % 360; }
// Swings smoothly between 0 and 1, repeating about every 4.8 clock units; the cells scale it to
// their own ranges.
float wave(float t) { return 0.5f + 0.5f * std::sin(t * 1.3f); }

// The order here is the order on screen, left to right and then down. scene_frame walks exactly
// eight entries, so a change in their number needs a change in that loop and in the grid. The
// lambdas capture nothing, which is what lets them convert to the plain function pointer in Cell.
const Cell kCells[] = {
    {"Rotate", [](int l, int t, int r, int b, float s, char* p, int n) {
       kuDraw::Rotate(l + 20, t + 60, r - 20, b - 20, angle(s), pictures.sprites, 0, 0, 64, 64);
       std::snprintf(p, n, "angle %d, sprite", angle(s));
     }},
    {"RotateTile", [](int l, int t, int r, int b, float s, char* p, int n) {
       kuDraw::RotateTile(l + 4, t + 40, r - 4, b - 4, angle(s), pictures.texture, 0, 0, 64, 64);
       std::snprintf(p, n, "angle %d, texture", angle(s));
     }},
    {"RotateZoom", [](int l, int t, int r, int b, float s, char* p, int n) {
       // Runs from 0.5 to 2.5.
       float scale = 0.5f + 2.0f * wave(s);
       kuDraw::RotateZoom(l + 4, t + 40, r - 4, b - 4, -angle(s), scale, pictures.sprites, 128, 0, 192, 64);
       std::snprintf(p, n, "angle %d, scale %.2f", -angle(s), scale);
     }},
    {"RotateZoomTile", [](int l, int t, int r, int b, float s, char* p, int n) {
       float scale = 0.4f + 1.2f * wave(s);
       kuDraw::RotateZoomTile(l + 4, t + 40, r - 4, b - 4, angle(s), scale, pictures.texture, 0, 0, 128, 128);
       std::snprintf(p, n, "angle %d, scale %.2f", angle(s), scale);
     }},
    {"RotateFloor", [](int l, int t, int r, int b, float s, char* p, int n) {
       // The label gives the scale as 2.0 less 0.008 per row. The area is 256 - 40 - 4 = 212 rows
       // high, so the last rows are near 2.0 - 1.7 = 0.3 and the scale stays above zero.
       kuDraw::RotateFloor(l + 4, t + 40, r - 4, b - 4, angle(s) / 2, 2.0f, -0.008f, 2.0f, -0.008f, 1.0f,
                           0.9f, 0.8f, pictures.texture, 0, 0, 128, 128);
       std::snprintf(p, n, "angle %d, scale 2.0 - 0.008/row", angle(s) / 2);
     }},
    {"Ripple", [](int l, int t, int r, int b, float s, char* p, int n) {
       // Amplitude runs from 4 to 16 and is cut to a whole number, the same one that the label
       // shows.
       int amp = static_cast<int>(4 + 12 * wave(s));
       kuDraw::Ripple(l + 36, t + 90, amp, 3, 1, 2.0f, 0.5f, pictures.sprites, 0, 0, 64, 64);
       std::snprintf(p, n, "amplitude %d, freq 3, step 1", amp);
     }},
    {"Smear", [](int l, int t, int r, int b, float s, char* p, int n) {
       // The type moves on every two clock units and cycles through 0 to 3; s = 5 gives type 2.
       int type = static_cast<int>(s / 2) % 4;
       std::uint16_t col = static_cast<std::uint16_t>(static_cast<int>(s * 20) % 64);
       kuDraw::Smear(l + 68, t + 110, type, col, pictures.sprites, 192, 0, 256, 64);
       std::snprintf(p, n, "type %d, n %d", type, col);
     }},
    {"Tunnel", [](int l, int t, int r, int b, float s, char* p, int n) {
       // u and v keep growing with the clock. Only the label wraps them at 128, the size given to
       // MakeTunnel.
       int u = static_cast<int>(s * 40), v = static_cast<int>(s * 90);
       if (tunnel_ok) kuDraw::Tunnel(l + 4, t + 48, u, v, pictures.texture);
       std::snprintf(p, n, "MakeTunnel %d; u %d v %d", tunnel_ok, u % 128, v % 128);
     }},
};

void scene_frame() {
  // Pause and step keys are handled before the clock is read, and all eight cells then share that
  // one reading.
  effect_clock_keys();
  const float t = effect_clock();
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  char params[kuSystem::kTextBuffer];
  for (int i = 0; i < 8; ++i) {
    // Cell 5, for example, is column 1, row 1: l = 200, top = 56 + 256 = 312.
    int l = (i % 4) * kCellW, top = 56 + (i / 4) * kCellH;
    // Keeps an effect that reaches past its rectangle from painting over the neighbouring cells.
    kuDraw::SetClip(l, top, l + kCellW, top + kCellH);
    kCells[i].draw(l, top, l + kCellW, top + kCellH, t, params, sizeof params);
    kuDraw::SetClip(0, 0, 800, 600);
    kuDraw::FrameRect(l, top, l + kCellW, top + kCellH);
    // The label strip goes on after the effect, so it covers whatever the effect drew in the top
    // rows and the text stays readable.
    panel(l + 1, top + 1, l + kCellW - 1, top + 36);
    text_begin(12, kYellow);
    text(l + 4, top + 3, "kuDraw::%s", kCells[i].call);
    text_color(kWhite);
    text(l + 4, top + 19, "%s", params);
    text_end();
  }
  caption("幾何効果  kuDraw::Rotate / RotateZoom / RotateFloor / Ripple / Smear / Tunnel",
          "Space pause, Left/Right step while paused; angles and scales follow the clock");
}

}  // namespace

const Scene kGeometryScene = {"幾何効果", "rotations, rotating floor, ripple, smear, tunnel", scene_open,
                              scene_frame, nullptr};

}  // namespace gallery

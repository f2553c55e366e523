// Colour-effect blits: each of the twenty in a cell of its own, a sprite over the busy picture,
// its parameter moving with the clock.
#include <cmath>
#include <cstdio>

#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// Shows one effect per cell of a grid, all driven by one clock. scene_frame reads the clock once,
// paints the busy picture, then walks kCells; each entry's draw makes its blit and also writes the
// text that describes it, which scene_frame prints above the sprite. A value in a call and in its
// text must therefore be changed together.
constexpr int kColumns = 5, kCellW = 160, kCellH = 128;

struct Cell {
  const char* call;
  // Draws the effect with its sprite at (x, y); writes its parameters into `params`.
  void (*draw)(int x, int y, float t, char* params, int size);
};

// A wave 0..1 and a level 0..31 from the clock.
float wave(float t) { return 0.5f + 0.5f * std::sin(t * 1.7f); }
// At t = 0 the wave is 0.5, and 15.5 rounds up to 16.
int level(float t) { return static_cast<int>(std::lround(31 * wave(t))); }
// Each of the four sprites stays for three seconds: t = 7 gives 2, columns 128 to 192 of the
// sheet.
int sprite(float t) { return static_cast<int>(t / 3) % 4; }

// Expands to five arguments, the object and its rectangle, and takes t from the function around
// it, so a draw that uses it must name its clock parameter t.
#define SPRITE pictures.sprites, 64 * sprite(t), 0, 64 * sprite(t) + 64, 64

const Cell kCells[] = {
    {"HalfBlend", [](int x, int y, float t, char* p, int n) {
       kuDraw::HalfBlend(x, y, SPRITE);
       std::snprintf(p, n, "(x, y, obj, rect)");
     }},
    {"AlphaBlend", [](int x, int y, float t, char* p, int n) {
       kuDraw::AlphaBlend(x, y, wave(t), SPRITE);
       std::snprintf(p, n, "a = %.2f", wave(t));
     }},
    {"AlphaBlendRGB", [](int x, int y, float t, char* p, int n) {
       // Green runs two seconds ahead of red while blue mirrors red, so the tint keeps shifting.
       float g = wave(t + 2);
       kuDraw::AlphaBlendRGB(x, y, wave(t), g, 1 - wave(t), SPRITE);
       std::snprintf(p, n, "a %.2f %.2f %.2f", wave(t), g, 1 - wave(t));
     }},
    {"CrossFade", [](int x, int y, float t, char* p, int n) {
       kuDraw::CrossFade(x, y, level(t), SPRITE);
       std::snprintf(p, n, "level = %d", level(t));
     }},
    {"CrossFadeRGB", [](int x, int y, float t, char* p, int n) {
       kuDraw::CrossFadeRGB(x, y, level(t), 31 - level(t), 16, SPRITE);
       std::snprintf(p, n, "levels %d %d 16", level(t), 31 - level(t));
     }},
    {"GradientBlend", [](int x, int y, float t, char* p, int n) {
       int start = level(t);
       kuDraw::GradientBlend(x, y, 1.0f, 1.0f, 1.0f, 0, static_cast<std::uint16_t>(start), 1, SPRITE);
       std::snprintf(p, n, "start %d, step 1", start);
     }},
    {"GradientFade", [](int x, int y, float t, char* p, int n) {
       int start = level(t);
       kuDraw::GradientFade(x, y, 31, 31, 31, 1, static_cast<std::uint16_t>(start), 2, SPRITE);
       std::snprintf(p, n, "vertical, start %d", start);
     }},
    {"AddBlend", [](int x, int y, float t, char* p, int n) {
       kuDraw::AddBlend(x, y, SPRITE);
       std::snprintf(p, n, "(x, y, obj, rect)");
     }},
    {"AddBlendLevel", [](int x, int y, float t, char* p, int n) {
       kuDraw::AddBlendLevel(x, y, wave(t), SPRITE);
       std::snprintf(p, n, "a = %.2f", wave(t));
     }},
    {"Shadow", [](int x, int y, float t, char* p, int n) {
       kuDraw::Shadow(x + int(10 * std::sin(t)), y, pictures.shadow, 0, 0, 64, 64);
       std::snprintf(p, n, "red map darkens");
     }},
    {"SmoothEdge", [](int x, int y, float t, char* p, int n) {
       kuDraw::SmoothEdge(x, y, SPRITE);
       std::snprintf(p, n, "outline averaged");
     }},
    {"MaskChannels", [](int x, int y, float t, char* p, int n) {
       // m steps from 1 to 7, one a second, and skips 0, which would keep no channel. At t = 4 it
       // is 5, binary 101: red and blue stay.
       int m = static_cast<int>(t) % 7 + 1;
       kuDraw::MaskChannels(x, y, m & 1, (m >> 1) & 1, (m >> 2) & 1, SPRITE);
       std::snprintf(p, n, "keep r%d g%d b%d", m & 1, (m >> 1) & 1, (m >> 2) & 1);
     }},
    {"Brightness", [](int x, int y, float t, char* p, int n) {
       kuDraw::Brightness(x, y, wave(t), SPRITE);
       std::snprintf(p, n, "f = %.2f", wave(t));
     }},
    {"BrightnessRGB", [](int x, int y, float t, char* p, int n) {
       kuDraw::BrightnessRGB(x, y, 1.0f, wave(t), 1 - wave(t), SPRITE);
       std::snprintf(p, n, "f 1.00 %.2f %.2f", wave(t), 1 - wave(t));
     }},
    {"Darken", [](int x, int y, float t, char* p, int n) {
       kuDraw::Darken(x, y, level(t), SPRITE);
       std::snprintf(p, n, "level = %d", level(t));
     }},
    {"DarkenRGB", [](int x, int y, float t, char* p, int n) {
       kuDraw::DarkenRGB(x, y, level(t), 0, 31 - level(t), SPRITE);
       std::snprintf(p, n, "levels %d 0 %d", level(t), 31 - level(t));
     }},
    {"Blur", [](int x, int y, float t, char* p, int n) {
       int size = 1 + static_cast<int>(7 * wave(t));
       kuDraw::Blur(x, y, size, SPRITE);
       std::snprintf(p, n, "size = %d", size);
     }},
    {"Grey", [](int x, int y, float t, char* p, int n) {
       kuDraw::Grey(x, y, SPRITE);
       std::snprintf(p, n, "(x, y, obj, rect)");
     }},
    {"Displace", [](int x, int y, float t, char* p, int n) {
       // At 150 x 90 the map is larger than a sprite, so it starts further left and up to fit the
       // cell.
       kuDraw::Displace(x - 40, y - 20, wave(t), pictures.heat, 0, 0, 150, 90);
       std::snprintf(p, n, "a = %.2f, heat map", wave(t));
     }},
    {"Glow", [](int x, int y, float t, char* p, int n) {
       int shift = 1 + static_cast<int>(t) % 3;
       kuDraw::Glow(x, y, shift, shift, shift, kuDraw::kGlowUp | kuDraw::kGlowLeft | kuDraw::kGlowRight, 1,
                    pictures.sprites, 64, 0, 128, 64);
       std::snprintf(p, n, "shift %d, up|left|right", shift);
     }},
};

#undef SPRITE

void scene_frame() {
  effect_clock_keys();
  const float t = effect_clock();
  // The effects mix with what is already on the back buffer, so the picture has to be there first.
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  char params[kuSystem::kTextBuffer];
  // Twenty cells fill four rows down to y = 568; a 21st would start a row there and run off the
  // 600-line screen.
  const int count = static_cast<int>(sizeof kCells / sizeof kCells[0]);
  for (int i = 0; i < count; ++i) {
    int cx = (i % kColumns) * kCellW, cy = 56 + (i / kColumns) * kCellH;
    // The clip keeps a moving or spreading effect out of the neighbouring cells.
    kuDraw::SetClip(cx, cy, cx + kCellW, cy + kCellH);
    // Each cell runs 0.3 s ahead of the one before, the last 5.7 s ahead of the first. The 48
    // centres a 64-wide sprite in 160, and the 44 clears the label strip.
    kCells[i].draw(cx + 48, cy + 44, t + i * 0.3f, params, sizeof params);
    kuDraw::SetClip(0, 0, 800, 600);
    kuDraw::FrameRect(cx, cy, cx + kCellW, cy + kCellH);
    panel(cx + 1, cy + 1, cx + kCellW - 1, cy + 34);
    text_begin(12, kYellow);
    text(cx + 4, cy + 3, "kuDraw::%s", kCells[i].call);
    text_color(kWhite);
    text(cx + 4, cy + 18, "%s", params);
    text_end();
  }
  caption("色効果  kuDraw::HalfBlend ... Glow (20 colour-effect blits)",
          "Space pause, Left/Right step while paused; parameters follow the clock");
}

}  // namespace

// There is nothing to open or close, as bootstrap loads the shared pictures; switch_scene tests
// both pointers for null before calling them.
const Scene kColourScene = {"色効果", "the twenty colour-effect blits over a busy picture", nullptr,
                            scene_frame, nullptr};

}  // namespace gallery

// Screen effects: a ten-level overlay that covers the screen before a scene change or uncovers it.
#include <cstdlib>

#include "graphics/display.h"
#include "graphics/present/present_internal.h"
#include "ku/draw/core.h"
#include "ku/draw/present.h"

namespace kuDraw {
namespace {

constexpr int kTopLevel = 10;
constexpr int kPatternWidth = 64, kPatternHeight = 48;

// Every drawing of types 1..12 is an opaque copy out of the Screen sprite.
void copy_from_screen(int x, int y, int sl, int st, int sr, int sb) {
  BlitOpaque(x, y, kObjectScreen, sl, st, sr, sb);
}

// Horizontal shake of types 3 and 4: rand() mod (2 (N - k) + 2) - (N - k + 1). When the modulus
// comes out 0 (k = N + 1) there is no spread to draw from and the row keeps its place.
int shake(int n, int k) {
  int modulus = 2 * (n - k) + 2;
  if (modulus == 0) return 0;
  return std::rand() % modulus - (n - k + 1);
}

void draw_pattern(int k) {
  const int pattern = presentation.effect.pattern;
  // No pattern loaded (or its load failed): nothing to draw, and never internal sprite 0.
  if (pattern == 0) return;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      Blit(kPatternWidth * i, kPatternHeight * j, pattern, kPatternWidth * (k - 1), 0,
           kPatternWidth * k, kPatternHeight);
    }
  }
}

void draw_from_screen(int type, int k, int n) {
  const int w = display.screen_width, h = display.screen_height;
  // Types 2..12 step by or divide by N; below 1 they have nothing to draw.
  if (type >= 2 && n < 1) return;
  const int travel = n - k + 1;
  switch (type) {
    case 1:
    case 3:
      for (int r = 0; r < h; ++r) {
        if (r % k != 0) copy_from_screen(type == 3 ? shake(n, k) : 0, r, 0, r, w, r + 1);
      }
      break;
    case 2:
    case 4:
      for (int r = 0; r < h; r += n)
        copy_from_screen(type == 4 ? shake(n, k) : 0, r, 0, r, w, r + k + 1);
      break;
    case 5: copy_from_screen(0, (-h / n) * travel, 0, 0, w, h); break;
    case 6: copy_from_screen(0, (h / n) * travel, 0, 0, w, h); break;
    case 7: copy_from_screen((-w / n) * travel, 0, 0, 0, w, h); break;
    case 8: copy_from_screen((w / n) * travel, 0, 0, 0, w, h); break;
    case 9:
      copy_from_screen(0, (-(h / 2) / n) * travel, 0, 0, w, h / 2);
      copy_from_screen(0, h / 2 + ((h / 2) / n) * travel, 0, h / 2, w, h);
      break;
    case 10:
      copy_from_screen((-(w / 2) / n) * travel, 0, 0, 0, w / 2, h);
      copy_from_screen(w / 2 + ((w / 2) / n) * travel, 0, w / 2, 0, w, h);
      break;
    case 11: copy_from_screen(0, 0, 0, 0, (w / n) * k, h); break;
    case 12: {
      int a = (w / n) * travel;
      copy_from_screen(a, 0, a, 0, w, h);
      break;
    }
    default: break;
  }
}

}  // namespace

void DrawScreenEffect() {
  ScreenEffect& e = presentation.effect;
  if (e.type == 0) {
    draw_pattern(e.level);
  } else {
    draw_from_screen(e.type, e.level, e.steps);
  }
  e.level += e.direction;
  if ((e.direction == -1 && e.level < 1) || (e.direction == 1 && e.level > kTopLevel)) {
    e.level = 0;
    e.direction = 0;
  }
}

void EffectIn() {
  presentation.effect.level = kTopLevel;
  presentation.effect.direction = -1;
}

void EffectOut() {
  presentation.effect.level = 1;
  presentation.effect.direction = 1;
}

int LoadEffectPattern(const char* file_name) {
  SetColorKey(0);
  presentation.effect.pattern = LoadObject(file_name, 2);
  return presentation.effect.pattern;
}

}  // namespace kuDraw

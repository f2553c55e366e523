// The page viewer: a tall picture over a scrolling tiled background, scrolled by the arrow keys.
#include "graphics/blit.h"
#include "graphics/display.h"
#include "graphics/present/present_internal.h"
#include "ku/draw/core.h"
#include "ku/draw/present.h"
#include "ku/system.h"

namespace kuDraw {
namespace {

constexpr int kTileWidth = 64, kTileHeight = 48;
constexpr float kBackgroundSpeed = 10;  // pixels per second, up and to the left
constexpr float kLineSpeed = 100;       // up and down arrows
constexpr float kPageSpeed = 300;       // left and right arrows

// Truncation toward zero, held inside int range (the fields are open to games, and converting a
// float beyond it is undefined).
int truncate_to_int(float v) {
  constexpr float kMost = 1 << 30;
  if (!(v > -kMost)) return -(1 << 30);  // also NaN
  if (v > kMost) return 1 << 30;
  return static_cast<int>(v);
}

}  // namespace

void DrawPageViewer() {
  PageViewer& v = presentation.page;
  const float dt = kuSystem::shell.frame_time;

  // A picture that failed to load has the number 0: nothing is drawn from internal sprite 0.
  for (int i = 0; i <= 10 && display.page_background != 0; ++i) {
    for (int j = 0; j <= 10; ++j) {
      Blit(kTileWidth * i + truncate_to_int(v.bg_x), kTileHeight * j + truncate_to_int(v.bg_y),
           display.page_background, 0, 0, kTileWidth, kTileHeight);
    }
  }
  v.bg_x -= dt * kBackgroundSpeed;
  v.bg_y -= dt * kBackgroundSpeed;
  if (v.bg_x <= -kTileWidth) v.bg_x += kTileWidth;
  if (v.bg_y <= -kTileHeight) v.bg_y += kTileHeight;

  const int view_height = clip.bottom - clip.top;
  const int p = truncate_to_int(v.scroll);
  if (display.page_object != 0)
    Blit(clip.left, clip.top, display.page_object, 0, p, clip.right - clip.left, p + view_height);

  switch (kuSystem::input.viewer_key) {
    case kuSystem::kVkUp: v.scroll -= dt * kLineSpeed; break;
    case kuSystem::kVkLeft: v.scroll -= dt * kPageSpeed; break;
    case kuSystem::kVkDown: v.scroll += dt * kLineSpeed; break;
    case kuSystem::kVkRight: v.scroll += dt * kPageSpeed; break;
    default: break;
  }
  if (v.scroll < 0) v.scroll = 0;
  const int last = v.page_height - view_height;
  if (v.scroll > last) v.scroll = static_cast<float>(last);
}

void LoadPage(const char* page_file, const char* background_file, int page_height) {
  SetColorKey(0);
  // Each picture is swapped into its object once it has one, and loaded while it has none: after
  // a failed load the number is 0, and swapping into it would overwrite internal sprite 0.
  auto load_or_swap = [](const char* file, int* object) {
    if (*object != 0) SwapObject(file, *object, 2);
    else *object = LoadObject(file, 2);
  };
  load_or_swap(page_file, &display.page_object);
  load_or_swap(background_file, &display.page_background);
  presentation.page.scroll = 0;
  presentation.page.page_height = page_height;
}

void TogglePage() {
  PageViewer& v = presentation.page;
  if (v.on) {
    v.on = 0;
  } else if (v.page_height > 0) {
    v.on = 1;
  }
}

}  // namespace kuDraw

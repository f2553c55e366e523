// The page viewer: a tall page over a scrolling tiled background, scrolled by the arrow keys.
#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

constexpr int kPageHeight = 1800;

void scene_open() {
  kuDraw::LoadPage("gallery\\page.bmp", "gallery\\tile.bmp", kPageHeight);
}

void scene_close() {
  if (kuDraw::PageViewerOn()) kuDraw::TogglePage();
  kuDraw::SetClip(0, 0, 800, 600);
}

void scene_frame() {
  // The viewer draws in Flip inside the clip rectangle; the labels stay outside it.
  kuDraw::SetClip(0, kTop, 800, kBottom);
  if (kuDraw::PageViewerOn()) {
    // The viewer scrolls by kuSystem::input.viewer_key, which the key dispatcher fills while
    // keys are not captured; the gallery captures them (Escape goes back), so it hands the
    // arrow it holds to the viewer itself.
    const int key = kuSystem::input.raw_key;
    const bool arrow = key == kuSystem::kVkUp || key == kuSystem::kVkDown ||
                       key == kuSystem::kVkLeft || key == kuSystem::kVkRight;
    kuSystem::input.viewer_key = arrow ? key : 0;
    // Enter turns it off; so does Escape, before the gallery goes back to the list (the viewer
    // would otherwise lie over the transition).
    if (pressed(kuSystem::kVkReturn) || pressed(kuSystem::kVkEscape)) {
      kuDraw::TogglePage();
      kuSystem::input.viewer_key = 0;
    }
  } else if (pressed(kuSystem::kVkReturn) || pressed(kuSystem::kVkSpace) || scene_frames() == 1) {
    kuDraw::TogglePage();
  }
  kuDraw::Clear();
  const kuDraw::PageViewer& v = kuDraw::presentation.page;
  caption("ページビューア  kuDraw::LoadPage / TogglePage",
          v.on ? "Up/Down scroll 100 px/s, Left/Right 300 px/s, Enter: viewer off"
               : "Enter: viewer on");
  panel(0, kBottom, 800, 600);
  text_begin(13);
  text(8, kBottom + 6, "kuDraw::LoadPage(\"gallery\\\\page.bmp\", \"gallery\\\\tile.bmp\", %d);  on %d  scroll %.1f  "
       "background (%.1f, %.1f)  key %d", kPageHeight, v.on, v.scroll, v.bg_x, v.bg_y,
       kuSystem::input.viewer_key);
  text_end();
  if (!v.on) {
    text_begin(20);
    text(240, 280, "The viewer is off: Enter turns it on");
    text_end();
  }
}

}  // namespace

const Scene kPageScene = {"ページビューア", "LoadPage, TogglePage, scrolling with the arrows", scene_open,
                          scene_frame, scene_close};

}  // namespace gallery

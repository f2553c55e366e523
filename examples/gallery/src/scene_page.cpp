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
  kuSystem::BeginKeyCapture();
}

void scene_frame() {
  // The viewer draws in Flip inside the clip rectangle; the labels stay outside it.
  kuDraw::SetClip(0, kTop, 800, kBottom);
  // While the viewer is on it takes the key-down codes (kuSystem::input.viewer_key) and key
  // capture is off: Enter turns it off again (Escape would end the program then).
  if (kuDraw::PageViewerOn()) {
    int key = kuSystem::input.viewer_key;
    if (key == kuSystem::kVkReturn || key == kuSystem::kVkBack) {
      kuDraw::TogglePage();
      kuSystem::input.viewer_key = 0;
      kuSystem::BeginKeyCapture();
    }
  } else if (pressed(kuSystem::kVkReturn) || pressed(kuSystem::kVkSpace) || scene_frames() == 1) {
    kuSystem::EndKeyCapture();
    kuDraw::TogglePage();
  }
  kuDraw::Clear();
  const kuDraw::PageViewer& v = kuDraw::presentation.page;
  caption("ページビューア  kuDraw::LoadPage / TogglePage",
          v.on ? "Up/Down scroll 100 px/s, Left/Right 300 px/s, Enter: viewer off (Escape would quit now)"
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

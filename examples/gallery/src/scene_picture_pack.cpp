// Picture packs: four cards loaded from one pack file, and one object reloaded from it in turn.
#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// Entry names inside the pack. The last is in lower case on purpose, to show the matching that the
// text in scene_frame describes.
const char* const kCards[] = {"CARD1.BMP", "CARD2.BMP", "CARD3.BMP", "card4.bmp"};
// Object numbers, where 0 means that there is no object; drawing and release both test for it.
int cards[4] = {};
int swapped = 0;   // the object SwapPack reloads
int swap_index = 0;

void scene_open() {
  // The pack has to be chosen first, since the LoadPack calls below name only an entry. The colour
  // key is likewise set before the pictures are loaded.
  kuDraw::SetPackFile("gallery\\pictures.pak");
  kuDraw::SetColorKey(0);
  for (int i = 0; i < 4; ++i) cards[i] = kuDraw::LoadPack(kCards[i], 2);
  // A second object for the first card, separate from cards[0], so that swapping the big picture
  // leaves the small one alone.
  swapped = kuDraw::LoadPack(kCards[0], 2);
  swap_index = 0;
}

// Releases what scene_open loaded and zeroes each number, so a second close would not release the
// same object twice.
void scene_close() {
  for (int& c : cards) {
    if (c) kuDraw::ReleaseObject(c);
    c = 0;
  }
  if (swapped) kuDraw::ReleaseObject(swapped);
  swapped = 0;
}

void scene_frame() {
  // 90 frames are 1.5 s at 60 frames per second. Space on the same frame as the timer still makes
  // a single swap.
  if (pressed(kuSystem::kVkSpace) || scene_frames() % 90 == 0) {
    // Wraps from the last card to the first: 3 becomes (3 + 1) % 4 = 0.
    swap_index = (swap_index + 1) % 4;
    // The returned number is kept, because drawing, the next swap and scene_close all work from
    // swapped.
    swapped = kuDraw::SwapPack(kCards[swap_index], swapped, 2);
  }
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  caption("画像パック  kuDraw::SetPackFile / LoadPack / SwapPack",
          "Space: SwapPack the next card into the big object (every 1.5 s on its own)");
  panel(20, 70, 780, 360);
  text_begin(13);
  text(32, 76, "kuDraw::SetPackFile(\"gallery\\\\pictures.pak\");   (built by ku-pack from gallery\\cards)");
  for (int i = 0; i < 4; ++i) {
    // Left edges are 40, 225, 410 and 595; the last card ends at 755, inside the panel's 780.
    int x = 40 + 185 * i;
    if (cards[i]) kuDraw::BlitOpaque(x, 120, cards[i], 0, 0, 160, 120);
    text(x, 250, "LoadPack(\"%s\", 2)", kCards[i]);
    text(x, 268, "= object %d", cards[i]);
  }
  text(32, 300, "Entry names are matched in any letter case (\"card4.bmp\" finds CARD4.BMP).");
  text_end();
  panel(20, 372, 780, 566);
  if (swapped) kuDraw::StretchBlit(40, 384, swapped, 0, 0, 160, 120, 320, 170);
  text_begin(14);
  text(380, 400, "kuDraw::SwapPack(\"%s\", %d, 2)", kCards[swap_index], swapped);
  text(380, 424, "reloads the entry into the same object;");
  text(380, 444, "StretchBlit draws it at 2x here.");
  text_end();
}

}  // namespace

const Scene kPicturePackScene = {"画像パック", "pictures loaded from a pack file, SwapPack",
                                 scene_open, scene_frame, scene_close};

}  // namespace gallery

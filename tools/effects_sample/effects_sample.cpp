// Colour-effect sample: the princess drawn with one effect in each cell of a 5 x 3 grid over a
// striped picture, and the region effects on the bottom row, in the 800 x 600 window until
// Escape.
//
// Cells are 160 x 200, the sprite at (32, 64) inside its cell, the effect's name at the top. The
// window test tests/window/effects_scene.sh compares the cells' sprite boxes:
//   row 0: Blit, HalfBlend, AlphaBlend 0.3, AddBlend, Grey
//   row 1: CrossFade 8, Brightness 0.4, Glow, Blur 3, GradientBlend
//   row 2: Darken 16, SmoothEdge, Noise (region), CircleMosaic (region), Zoom2 (region)
#include <initializer_list>

#include "ku/draw.h"
#include "ku/system.h"

namespace {

constexpr int kCellW = 160, kCellH = 200;
constexpr int kSpriteX = 32, kSpriteY = 64, kSprite = 96;

int sheet = 0;   // the princess sheet (corner-keyed)
int sprite = 0;  // one frame of it, with 0 where the sheet is transparent

void bootstrap() {
  kuDraw::Screen(800, 600, 1);
  kuSystem::SetFrameRate(60);
  kuDraw::SetCornerKey();
  sheet = kuDraw::LoadObject("BMP\\princess.bmp", 2);
  // The effects take pixel value 0 as transparent: the keyed copy leaves the key colour's pixels
  // at the new object's 0.
  sprite = kuDraw::CreateObject(kSprite, kSprite, 1);
  kuDraw::BlitToObject(sprite, 0, 0, sheet, 0, 0, kSprite, kSprite);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
}

// The picture under the sprites: colour stripes, with the cell borders.
void draw_picture() {
  static const int kStripes[] = {0x5F3F3F, 0x826030, 0x6E9437, 0x3B568F, 0x8A4276, 0x2F694B};
  for (int i = 0; i < 50; ++i) {
    kuDraw::Rectangle(i * 16, 0, i * 16 + 16, 600, kStripes[i % 6], kStripes[i % 6], 1);
  }
  for (int y = 0; y <= 600; y += kCellH) kuDraw::Line(0, y, 800, y, 0x222034, 2);
  for (int x = 0; x <= 800; x += kCellW) kuDraw::Line(x, 0, x, 600, 0x222034, 2);
}

void label(int cell, const char* name) {
  kuDraw::DebugText((cell % 5) * kCellW + 8, (cell / 5) * kCellH + 8, name);
}

// Where the sprite goes in a cell.
int sx(int cell) { return (cell % 5) * kCellW + kSpriteX; }
int sy(int cell) { return (cell / 5) * kCellH + kSpriteY; }

void frame() {
  kuDraw::Clear();
  draw_picture();
  const int s = sprite;
  kuDraw::Blit(sx(0), sy(0), s, 0, 0, kSprite, kSprite);
  kuDraw::HalfBlend(sx(1), sy(1), s, 0, 0, kSprite, kSprite);
  kuDraw::AlphaBlend(sx(2), sy(2), 0.3f, s, 0, 0, kSprite, kSprite);
  kuDraw::AddBlend(sx(3), sy(3), s, 0, 0, kSprite, kSprite);
  kuDraw::Grey(sx(4), sy(4), s, 0, 0, kSprite, kSprite);
  kuDraw::CrossFade(sx(5), sy(5), 8, s, 0, 0, kSprite, kSprite);
  kuDraw::Brightness(sx(6), sy(6), 0.4f, s, 0, 0, kSprite, kSprite);
  kuDraw::Glow(sx(7), sy(7), 1, 1, 2, kuDraw::kGlowUp | kuDraw::kGlowUpLeft | kuDraw::kGlowUpRight,
               1, s, 0, 0, kSprite, kSprite);
  kuDraw::Blur(sx(8), sy(8), 3, s, 0, 0, kSprite, kSprite);
  kuDraw::GradientBlend(sx(9), sy(9), 0.0f, 0.0f, 0.0f, 0, 0, 3, s, 0, 0, kSprite, kSprite);
  kuDraw::Darken(sx(10), sy(10), 16, s, 0, 0, kSprite, kSprite);
  kuDraw::SmoothEdge(sx(11), sy(11), s, 0, 0, kSprite, kSprite);
  // Region effects over a plainly blitted sprite: grain, a round mosaic, a two-times zoom of the
  // sprite's upper-left quarter.
  for (int cell : {12, 13, 14}) kuDraw::Blit(sx(cell), sy(cell), s, 0, 0, kSprite, kSprite);
  kuDraw::Noise(3, sx(12), sy(12), kSprite, kSprite);
  kuDraw::CircleMosaic(sx(13) + kSprite / 2, sy(13) + kSprite / 2, 56, 8);
  kuDraw::Zoom2(sx(14), sy(14), kSprite / 2, kSprite / 2, 0);
  const char* names[15] = {"Blit",    "HalfBlend",      "AlphaBlend 0.3", "AddBlend",
                           "Grey",    "CrossFade 8",    "Brightness 0.4", "Glow",
                           "Blur 3",  "GradientBlend",  "Darken 16",      "SmoothEdge",
                           "Noise 3", "CircleMosaic 8", "Zoom2"};
  for (int cell = 0; cell < 15; ++cell) label(cell, names[cell]);
  kuDraw::Flip();
}

}  // namespace

int main(int argc, char** argv) { return kuSystem::Main(argc, argv, {bootstrap, frame}); }

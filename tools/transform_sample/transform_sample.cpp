// Effects sample: a tunnel, a rotating sprite and a waving picture in the 800 x 600 window until
// Escape. The window test tests/window/transform_effects.sh reads these regions:
//   tunnel          (0, 0) .. (400, 300), a red and yellow checker texture flown through
//   rotating sprite inside (480, 40) .. (616, 176): a blue square with a white bar and a green
//                   corner on a dark grey band (the sprite's black corners are transparent)
//   wave            (450, 350) .. (706, 478), rows 12 pixels either way: magenta and cyan bars
#include "ku/draw.h"
#include "ku/system.h"

namespace {

// COLORREF values 0x00BBGGRR.
constexpr int kRed = 0x0000FF, kYellow = 0x00FFFF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
constexpr int kGreen = 0x00FF00, kMagenta = 0xFF00FF, kCyan = 0xFFFF00, kDarkGrey = 0x404040;

int texture = 0, sprite = 0, picture = 0;
int angle = 0, flight = 0;

void fill(int l, int t, int r, int b, int colour) { kuDraw::Rectangle(l, t, r, b, colour, colour, 1); }

// Pictures are drawn on the back buffer with the primitives and grabbed into objects.
int grab(int w, int h) {
  const int n = kuDraw::CreateObject(w, h, 2);
  kuDraw::GrabScreen(n, 0, 0, w, h);
  kuDraw::Clear();
  return n;
}

void bootstrap() {
  kuDraw::Screen(800, 600, 1);
  kuSystem::SetFrameRate(60);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;

  kuDraw::Clear();
  for (int y = 0; y < 128; y += 16)
    for (int x = 0; x < 128; x += 16) fill(x, y, x + 16, y + 16, ((x + y) / 16) % 2 ? kRed : kYellow);
  texture = grab(128, 128);

  fill(8, 8, 88, 88, kBlue);
  fill(40, 8, 56, 88, kWhite);
  fill(8, 8, 28, 28, kGreen);
  sprite = grab(96, 96);

  for (int x = 0; x < 256; x += 32) fill(x, 0, x + 16, 128, kMagenta);
  for (int x = 16; x < 256; x += 32) fill(x, 0, x + 16, 128, kCyan);
  picture = grab(256, 128);

  kuDraw::MakeTunnel(128, 128, 400, 300, -1, -1, -1, 0, 0, 0);
}

void frame() {
  kuDraw::Clear();
  kuDraw::Tunnel(0, 0, flight, flight * 2, texture);
  fill(440, 20, 660, 196, kDarkGrey);
  kuDraw::Rotate(480, 40, 616, 176, angle, sprite, 0, 0, 96, 96);
  kuDraw::WaveBlit(450, 350, 12, 1, 180.0f, picture, 0, 0, 256, 128, 0);
  kuDraw::Flip();
  angle = (angle + 3) % 360;
  ++flight;
}

}  // namespace

int main(int argc, char** argv) { return kuSystem::Main(argc, argv, {bootstrap, frame}); }

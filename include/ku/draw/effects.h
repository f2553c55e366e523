// kuDraw colour effects: software blits that mix a sprite with the back buffer, and effects that
// rework a region of the back buffer in place.
#pragma once

#include <cstdint>

namespace kuDraw {

// Colour-effect blits. Each takes the destination point on the back buffer, its own parameters,
// the object number and the source rectangle (sx1, sy1, sx2, sy2; right and bottom exclusive),
// and is clipped by the clip rectangle, the back buffer and the object. A source pixel of value 0
// is transparent. Levels are 0..31, weights and factors 0.0..1.0 (values outside are clamped).
// Each returns 1 when it drew or nothing was visible, 0 when a surface cannot be locked.
int HalfBlend(int x, int y, int object, int sx1, int sy1, int sx2, int sy2);
int AlphaBlend(int x, int y, float a, int object, int sx1, int sy1, int sx2, int sy2);
int AlphaBlendRGB(int x, int y, float a_r, float a_g, float a_b, int object, int sx1, int sy1,
                  int sx2, int sy2);
int CrossFade(int x, int y, int level, int object, int sx1, int sy1, int sx2, int sy2);
int CrossFadeRGB(int x, int y, int l_r, int l_g, int l_b, int object, int sx1, int sy1, int sx2,
                 int sy2);
// The blend grows more opaque along the rectangle: after column (or row, vertical != 0) offset
// `start`, every `step` columns (rows) the destination weight falls by 1/32 (the level rises by 1).
int GradientBlend(int x, int y, float a_r, float a_g, float a_b, int vertical, std::uint16_t start,
                  int step, int object, int sx1, int sy1, int sx2, int sy2);
int GradientFade(int x, int y, int l_r, int l_g, int l_b, int vertical, std::uint16_t start,
                 int step, int object, int sx1, int sy1, int sx2, int sy2);
int AddBlend(int x, int y, int object, int sx1, int sy1, int sx2, int sy2);
int AddBlendLevel(int x, int y, float a, int object, int sx1, int sy1, int sx2, int sy2);
// The source's red component darkens the destination.
int Shadow(int x, int y, int object, int sx1, int sy1, int sx2, int sy2);
// The sprite's outline averaged with the picture just outside it.
int SmoothEdge(int x, int y, int object, int sx1, int sy1, int sx2, int sy2);
int MaskChannels(int x, int y, int keep_r, int keep_g, int keep_b, int object, int sx1, int sy1,
                 int sx2, int sy2);
int Brightness(int x, int y, float f, int object, int sx1, int sy1, int sx2, int sy2);
int BrightnessRGB(int x, int y, float f_r, float f_g, float f_b, int object, int sx1, int sy1,
                  int sx2, int sy2);
int Darken(int x, int y, int level, int object, int sx1, int sy1, int sx2, int sy2);
int DarkenRGB(int x, int y, int l_r, int l_g, int l_b, int object, int sx1, int sy1, int sx2,
              int sy2);
// Box average of the size x size block of the source below and right of each pixel (size >= 1).
int Blur(int x, int y, int size, int object, int sx1, int sy1, int sx2, int sy2);
int Grey(int x, int y, int object, int sx1, int sy1, int sx2, int sy2);
// Heat haze: the object's red is a map that pulls the back buffer's pixels up by up to 31 rows.
int Displace(int x, int y, float a, int object, int sx1, int sy1, int sx2, int sy2);
// Light rays (direction bits in the numeric-keypad layout: 0x40 up, 0x20 up-left, 0x80 up-right,
// 0x02 down, 0x01 down-left, 0x04 down-right, 0x08 left, 0x10 right) thrown by every source
// pixel; draw != 0 also draws the source itself.
constexpr std::uint16_t kGlowUp = 0x40, kGlowUpLeft = 0x20, kGlowUpRight = 0x80;
constexpr std::uint16_t kGlowDown = 0x02, kGlowDownLeft = 0x01, kGlowDownRight = 0x04;
constexpr std::uint16_t kGlowLeft = 0x08, kGlowRight = 0x10;
int Glow(int x, int y, int shift_r, int shift_g, int shift_b, std::uint16_t directions, int draw,
         int object, int sx1, int sy1, std::uint16_t sx2, std::uint16_t sy2);

// Region effects on the back buffer: region (x, y, w, h), cut to the back buffer. Each returns 1,
// or 0 when a surface cannot be locked.
// Content rises one row, now and then blurred; the fade flags cool the blurred pixels.
int Smoke(int x, int y, int w, int h);
int SmokeFade(int fade_r, int fade_g, int fade_b, int x, int y, int w, int h);
// In-place blur of the region's interior.
int BlurArea(int x, int y, int w, int h);
int BlurAreaFade(int fade_r, int fade_g, int fade_b, int x, int y, int w, int h);
// The region enlarged two (four) times from its top-left corner, through the Buffer sprite;
// dots != 0 leaves the other pixels of each block as the Buffer sprite held them.
int Zoom2(int x, int y, int w, int h, int dots);
int Zoom4(int x, int y, int w, int h, int dots);
// Square cells of size n, each of its top-left pixel's colour, inside the circle (cx, cy, r).
int CircleMosaic(int cx, int cy, int r, int n);
// Random brightening: 0, 1 or 2 shifted left by `shift` added to each (flagged) component.
int Noise(int shift, int x, int y, int w, int h);
int NoiseRGB(int add_r, int add_g, int add_b, int shift, int x, int y, int w, int h);

}  // namespace kuDraw

// The game's pictures, each drawn by its own routine from the palette, shape primitives and grids.
#pragma once

#include "image.h"

namespace artgen {

// Black-keyed pictures (clear pixels are written as black).
Image make_ring(int size, float radius);  // en.BMP, en1.BMP
Image make_shock_field();                 // biribiri.bmp, 250 x 250
Image make_swing(bool wide);              // g_a1.bmp 48 x 32 (wide), g_a2.bmp 32 x 48
Image make_arrows();                      // Ya.bmp, four 12 x 12 frames
Image make_frame();                       // waku.BMP, 800 x 600
Image make_archer();                      // atya.bmp, 5 x 5 frames of 48 x 48
Image make_shield_enemy();                // tate1.bmp, 2 x 5 frames of 48 x 48

// Corner-keyed sheets (clear pixels are written as magenta).
Image make_princess();                    // princess.bmp, 9 x 8 frames of 96 x 96
Image make_companion(int kind, bool alt); // damenzu1_0N.bmp (alt false), damenzu_0N.bmp (alt true)
Image make_flight_effect();               // damenzu_ef00.bmp, 8 x 2 frames of 56 x 56
Image make_soldier(int team);             // enemy00_0N.bmp, 7 x 5 frames of 48 x 48

}  // namespace artgen

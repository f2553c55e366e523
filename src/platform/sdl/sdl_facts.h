// Display facts read through SDL, in the engine's terms.
#pragma once

#include <SDL2/SDL.h>

namespace platform::sdl {

// Bits each pixel takes in the display's memory, as a desktop reports its colour depth: a 24-bit
// X screen with 32-bit pixels counts 32, a 15-bit one with 16-bit pixels 16; palette formats count
// their index bits.
int display_bits_per_pixel(Uint32 format);

}  // namespace platform::sdl

// Display facts read through SDL.
#include "platform/sdl/sdl_facts.h"

namespace platform::sdl {

int display_bits_per_pixel(Uint32 format) {
  if (format == SDL_PIXELFORMAT_UNKNOWN) return 0;
  if (SDL_ISPIXELFORMAT_INDEXED(format)) return SDL_BITSPERPIXEL(format);
  return SDL_BYTESPERPIXEL(format) * 8;
}

}  // namespace platform::sdl

// Reads BMP headers by hand and decodes pictures with SDL for the art tests.
#include "picture_probe.h"

#include <SDL.h>

#include <fstream>

namespace art_test {

std::string built_file(const std::string& relative) { return std::string(KU_BINARY_DIR) + "/" + relative; }

// Builds the value from the highest byte down, so the result does not depend on the host's byte
// order: 28 00 00 00 (hex) gives 40. n may be at most 4, since the result has 32 bits.
static std::uint32_t le(const unsigned char* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

BmpHeader read_header(const std::string& path) {
  BmpHeader h;
  unsigned char b[54] = {};
  std::ifstream f(path, std::ios::binary);
  // A file shorter than 54 bytes leaves the defaults, with ok false.
  if (!f.read(reinterpret_cast<char*>(b), sizeof b)) return h;
  // The fields below are filled even when this check fails, so callers must test ok before relying
  // on them.
  h.ok = b[0] == 'B' && b[1] == 'M' && le(b + 14, 4) == 40 && le(b + 26, 2) == 1;
  h.width = std::int32_t(le(b + 18, 4));
  h.height = std::int32_t(le(b + 22, 4));
  h.bits = int(le(b + 28, 2));
  h.compression = le(b + 30, 4);
  h.colours_used = le(b + 46, 4);
  return h;
}

Picture load_picture(const std::string& path, std::string* error) {
  Picture pic;
  SDL_Surface* raw = SDL_LoadBMP(path.c_str());
  if (!raw) {
    if (error) *error = SDL_GetError();
    return pic;
  }
  // Palette and 24-bit sources alike become one 32-bit word per pixel, which the copy loop relies
  // on.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(raw);
  if (!rgb) {
    if (error) *error = SDL_GetError();
    return pic;
  }
  pic.width = rgb->w;
  pic.height = rgb->h;
  pic.pixels.resize(std::size_t(rgb->w) * rgb->h);
  SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    // pitch counts bytes and may exceed 4 * w, so the row address is computed on a byte pointer.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch);
    // Clears the unused top byte, so that pixels compare equal to constants such as kBlack.
    for (int x = 0; x < rgb->w; ++x) pic.pixels[std::size_t(y) * rgb->w + x] = row[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return pic;
}

}  // namespace art_test

// BMP decoding with SDL's reader, converted pixel by pixel to the requested surface format.
#include "platform/bmp_reader.h"

#include <SDL.h>

#include <cstring>

#include "platform/pixel_convert.h"

namespace platform {
namespace {

// Decodes a BMP from a file or from memory into a new system-memory surface of the caller's
// format. Both readers wrap their source in an SDL stream, and the picture SDL decodes passes to
// convert, which owns it from then on and frees it on success and failure alike. Null means that
// opening, decoding, allocating or locking failed.
std::unique_ptr<Surface> convert(SDL_Surface* picture, const PixelFormat& format) {
  if (!picture) return nullptr;
  std::unique_ptr<Surface> out =
      Surface::create(picture->w, picture->h, format, Placement::System);
  if (!out || SDL_LockSurface(picture) != 0) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  const SDL_PixelFormat* pf = picture->format;
  const int in_bpp = pf->BytesPerPixel;
  const int out_bpp = format.bytes_per_pixel();
  const RgbPacker pack(format);
  // Palette pictures convert their palette once; every pixel is then a table look-up.
  std::uint32_t palette[256] = {};
  const bool indexed = in_bpp == 1 && pf->palette;
  if (indexed) {
    // A palette may hold fewer than 256 colours; entries past its end stay 0, so the look-up below
    // stays defined for any byte.
    for (int i = 0; i < pf->palette->ncolors && i < 256; ++i) {
      const SDL_Color& c = pf->palette->colors[i];
      palette[i] = pack(c.r, c.g, c.b);
    }
  }
  std::uint8_t* dst_base = out->data();
  for (int y = 0; y < picture->h; ++y) {
    // Rows are stepped by pitch, since padding can make a row longer than width times pixel size.
    const std::uint8_t* row = static_cast<const std::uint8_t*>(picture->pixels) +
                              static_cast<std::ptrdiff_t>(y) * picture->pitch;
    std::uint8_t* dst = dst_base + static_cast<std::ptrdiff_t>(y) * out->pitch();
    for (int x = 0; x < picture->w; ++x) {
      std::uint32_t pixel;
      if (indexed) {
        pixel = palette[row[x]];
      } else {
        const std::uint8_t* p = row + x * in_bpp;
        Uint32 value = 0;
        // Pixels are little-endian in SDL's surfaces on this machine.
        for (int i = 0; i < in_bpp; ++i) value |= static_cast<Uint32>(p[i]) << (8 * i);
        Uint8 r, g, b;
        SDL_GetRGB(value, pf, &r, &g, &b);
        pixel = pack(r, g, b);
      }
      if (out_bpp == 2) {
        const std::uint16_t v = static_cast<std::uint16_t>(pixel);
        std::memcpy(dst + x * 2, &v, 2);
      } else {
        std::memcpy(dst + x * 4, &pixel, 4);
      }
    }
  }
  SDL_UnlockSurface(picture);
  SDL_FreeSurface(picture);
  return out;
}

}  // namespace

std::unique_ptr<Surface> read_bmp_file(const std::string& host_path, const PixelFormat& format) {
  SDL_RWops* rw = SDL_RWFromFile(host_path.c_str(), "rb");
  if (!rw) return nullptr;
  // The 1 makes SDL close the stream even when decoding fails; convert turns a null picture into a
  // null result.
  return convert(SDL_LoadBMP_RW(rw, 1), format);
}

std::unique_ptr<Surface> read_bmp_memory(const void* data, std::size_t size,
                                         const PixelFormat& format) {
  // The stream takes its size as an int, so a larger one must be refused before the cast.
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  return convert(SDL_LoadBMP_RW(rw, 1), format);
}

}  // namespace platform

// BMP decoding with SDL's reader, converted pixel by pixel to the requested surface format.
#include "platform/surface/bmp_reader.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "platform/surface/pixel_convert.h"

namespace platform {
namespace {

// One pass over the decoded picture, each pixel read and packed once into the new surface.
std::unique_ptr<Surface> convert(SDL_Surface* picture, const PixelFormat& format,
                                 Placement placement) {
  if (!picture) return nullptr;
  std::unique_ptr<Surface> out = Surface::create(picture->w, picture->h, format, placement);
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
    for (int i = 0; i < pf->palette->ncolors && i < 256; ++i) {
      const SDL_Color& c = pf->palette->colors[i];
      palette[i] = pack(c.r, c.g, c.b);
    }
  }
  // Channels of eight bits (24- and 32-bit pictures) are taken straight from the pixel by their
  // masks; narrower ones are widened as SDL_GetRGB widens them. The masks and shifts are held in
  // locals: the stores below may alias anything the format points at.
  const bool full_channels = !indexed && pf->Rloss == 0 && pf->Gloss == 0 && pf->Bloss == 0;
  const Uint32 rmask = pf->Rmask, gmask = pf->Gmask, bmask = pf->Bmask;
  const int rshift = pf->Rshift, gshift = pf->Gshift, bshift = pf->Bshift;
  const int width = picture->w, height = picture->h, in_pitch = picture->pitch;
  const std::uint8_t* const src_base = static_cast<const std::uint8_t*>(picture->pixels);
  auto store = [out_bpp](std::uint8_t* dst, int x, std::uint32_t pixel) {
    if (out_bpp == 2) {
      const std::uint16_t v = static_cast<std::uint16_t>(pixel);
      std::memcpy(dst + x * 2, &v, 2);
    } else {
      std::memcpy(dst + x * 4, &pixel, 4);
    }
  };
  std::uint8_t* dst_base = out->data();
  const int out_pitch = out->pitch();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = src_base + static_cast<std::ptrdiff_t>(y) * in_pitch;
    std::uint8_t* dst = dst_base + static_cast<std::ptrdiff_t>(y) * out_pitch;
    if (indexed) {
      for (int x = 0; x < width; ++x) store(dst, x, palette[row[x]]);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * in_bpp;
      // Pixels are little-endian in SDL's surfaces on this machine.
      Uint32 value;
      if (in_bpp == 3) {
        value = p[0] | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16;
      } else if (in_bpp == 4) {
        std::memcpy(&value, p, 4);
      } else {
        value = 0;
        for (int i = 0; i < in_bpp; ++i) value |= static_cast<Uint32>(p[i]) << (8 * i);
      }
      std::uint32_t pixel;
      if (full_channels) {
        pixel = pack((value & rmask) >> rshift, (value & gmask) >> gshift, (value & bmask) >> bshift);
      } else {
        Uint8 r, g, b;
        SDL_GetRGB(value, pf, &r, &g, &b);
        pixel = pack(r, g, b);
      }
      store(dst, x, pixel);
    }
  }
  SDL_UnlockSurface(picture);
  SDL_FreeSurface(picture);
  return out;
}

// SDL's reader allocates and clears the whole picture before it reads a pixel, and a file of a few
// bytes may claim any size (with 65536 x 65536 its row loop even wraps and reads nothing, yet
// succeeds); pictures above this many pixels are refused before SDL sees them.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

std::uint32_t le(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Whether the first bytes of a BMP file state a size above kMaxPixels. A header too short or of
// a kind SDL does not read is left to SDL, which refuses it.
bool claims_too_many_pixels(const std::uint8_t* head, std::size_t size) {
  if (size < 18) return false;
  const std::uint32_t info_size = le(head + 14, 4);
  std::int64_t width, height;
  if (info_size == 12 && size >= 22) {
    width = le(head + 18, 2);
    height = le(head + 20, 2);
  } else if (info_size >= 40 && size >= 26) {
    width = static_cast<std::int32_t>(le(head + 18, 4));
    height = static_cast<std::int32_t>(le(head + 22, 4));
  } else {
    return false;
  }
  // Rows from the top are stated as a negative height.
  if (height < 0) height = -height;
  return width > 0 && width * height > kMaxPixels;
}

std::unique_ptr<Surface> read(SDL_RWops* rw, const PixelFormat& format, Placement placement) {
  std::uint8_t head[26];
  const std::size_t got = SDL_RWread(rw, head, 1, sizeof head);
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || claims_too_many_pixels(head, got)) {
    SDL_RWclose(rw);
    return nullptr;
  }
  return convert(SDL_LoadBMP_RW(rw, 1), format, placement);
}

}  // namespace

std::unique_ptr<Surface> read_bmp_file(const std::string& host_path, const PixelFormat& format,
                                       Placement placement) {
  SDL_RWops* rw = SDL_RWFromFile(host_path.c_str(), "rb");
  if (!rw) return nullptr;
  return read(rw, format, placement);
}

std::unique_ptr<Surface> read_bmp_memory(const void* data, std::size_t size,
                                         const PixelFormat& format) {
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  return read(rw, format, Placement::System);
}

}  // namespace platform

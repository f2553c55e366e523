// BMP decoding with SDL's reader, converted pixel by pixel to the requested surface format.
#include "platform/surface/bmp_reader.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/surface/pixel_convert.h"

namespace platform {
namespace {

// Stores one packed pixel of a 16- or 32-bit surface row.
void store(std::uint8_t* row, int x, int bytes_per_pixel, std::uint32_t pixel) {
  if (bytes_per_pixel == 2) {
    const std::uint16_t v = static_cast<std::uint16_t>(pixel);
    std::memcpy(row + x * 2, &v, 2);
  } else {
    std::memcpy(row + x * 4, &pixel, 4);
  }
}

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
  std::uint8_t* dst_base = out->data();
  const int out_pitch = out->pitch();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = src_base + static_cast<std::ptrdiff_t>(y) * in_pitch;
    std::uint8_t* dst = dst_base + static_cast<std::ptrdiff_t>(y) * out_pitch;
    if (indexed) {
      for (int x = 0; x < width; ++x) store(dst, x, out_bpp, palette[row[x]]);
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
      store(dst, x, out_bpp, pixel);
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

// Compressions named in a Windows info header.
constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

// What the first bytes of a BMP file state, as far as the checks before decoding need it.
struct BmpHeader {
  bool known = false;  // a file header and an info header of a size read here
  bool cut = false;    // the file ends inside its info header
  std::uint32_t data_offset = 0, info_size = 0, compression = kRgb;
  std::int64_t width = 0, height = 0;  // height as stated: negative for rows from the top
  int bit_count = 0;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha of a bit-field file
};

// Enough bytes for the file header, the longest info header fields read here and the masks that
// follow a 40-byte one.
constexpr std::size_t kHeadBytes = 14 + 56;

BmpHeader parse_header(const std::uint8_t* head, std::size_t size) {
  BmpHeader h;
  if (size < 18) return h;
  h.data_offset = le(head + 10, 4);
  h.info_size = le(head + 14, 4);
  // SDL reads the fields of a cut header as 0 and goes on; such a file is refused here.
  const std::size_t header_end = 14 + std::min<std::size_t>(h.info_size, 40);
  if ((h.info_size == 12 || h.info_size >= 16) && size < header_end) {
    h.known = h.cut = true;
    return h;
  }
  if (h.info_size == 12) {
    h.width = le(head + 18, 2);
    h.height = le(head + 20, 2);
    h.bit_count = static_cast<int>(le(head + 24, 2));
  } else if (h.info_size >= 16) {
    h.width = static_cast<std::int32_t>(le(head + 18, 4));
    h.height = static_cast<std::int32_t>(le(head + 22, 4));
    h.bit_count = static_cast<int>(le(head + 28, 2));
    // The shortest OS/2 2.x header (16 bytes) ends before the compression.
    if (h.info_size >= 20) h.compression = le(head + 30, 4);
  } else {
    return h;
  }
  h.known = true;
  // Masks lie in the info header from its 52-byte form on, or follow a 40-byte one.
  const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
  if (fields && (h.info_size == 40 || h.info_size >= 52)) {
    const int count = h.compression == kAlphaBitFields || h.info_size >= 56 ? 4 : 3;
    for (int i = 0; i < count && 54 + 4 * (i + 1) <= static_cast<int>(size); ++i)
      h.masks[i] = le(head + 54 + 4 * i, 4);
  }
  return h;
}

std::int64_t row_bytes(const BmpHeader& h) { return (h.width * h.bit_count + 31) / 32 * 4; }

// The first byte of the pixels: where the file header says, or right after the info header and
// its masks when it says 0.
std::int64_t pixel_start(const BmpHeader& h) {
  if (h.data_offset != 0) return h.data_offset;
  std::int64_t start = 14 + std::int64_t{h.info_size};
  if (h.info_size == 40 && h.compression == kBitFields) start += 12;
  if (h.info_size == 40 && h.compression == kAlphaBitFields) start += 16;
  return start;
}

bool uncompressed(const BmpHeader& h) {
  return h.info_size == 12 || h.compression == kRgb || h.compression == kBitFields ||
         h.compression == kAlphaBitFields;
}

// Whether the file must be refused before anything is allocated for it: a size above
// kMaxPixels, an uncompressed picture whose rows the file does not hold, or a coding nothing
// here reads.
bool refuse_early(const BmpHeader& h, std::int64_t file_size) {
  if (!h.known) return false;  // a header SDL does not read either: it refuses it
  if (h.cut) return true;
  const std::int64_t rows = h.height < 0 ? -h.height : h.height;
  if (h.width > 0 && h.width * rows > kMaxPixels) return true;
  // Bit fields exist for 16- and 32-bit pixels only. Compression 3 on a 1-bit picture is the
  // Huffman coding of OS/2 2.x files, which nothing here decodes (SDL would read it as bit fields
  // and give garbage).
  const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
  if (h.info_size != 12 && fields && h.bit_count != 16 && h.bit_count != 32) return true;
  if (uncompressed(h) && h.width > 0 && rows > 0 && h.bit_count > 0 && h.bit_count <= 32)
    return pixel_start(h) + row_bytes(h) * rows > file_size;
  return false;
}

// One channel of a bit-field pixel: its mask, shift and the largest value it holds.
struct FieldChannel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;
  explicit FieldChannel(std::uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0),
                                           max(m ? std::uint64_t{m} >> shift : 0) {}
  // Widened to 8 bits as SDL widens its own formats: v * 255 / max.
  std::uint32_t eight_bits(std::uint32_t pixel) const {
    return static_cast<std::uint32_t>((std::uint64_t{(pixel & mask) >> shift} * 255) / max);
  }
};

// Masks a bit-field file can be decoded with: red, green and blue present, each one run of bits
// inside the pixel, none sharing a bit with another (alpha included).
bool masks_usable(const BmpHeader& h) {
  const std::uint64_t inside = (std::uint64_t{1} << h.bit_count) - 1;
  std::uint32_t seen = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t m = h.masks[i];
    if (m == 0) {
      if (i < 3) return false;
      continue;
    }
    const std::uint32_t run = m >> std::countr_zero(m);
    if ((run & (run + 1)) != 0 || m > inside || (m & seen) != 0) return false;
    seen |= m;
  }
  return true;
}

// Bit-field pictures are decoded here from their masks: SDL has no format for masks such as
// R ff000000 G 00000ff0 B 00ff0000, and it widens channels of more than 8 bits wrongly. Colour
// comes from the red, green and blue masks; alpha is not drawn.
std::unique_ptr<Surface> decode_bit_fields(SDL_RWops* rw, const BmpHeader& h,
                                           const PixelFormat& format, Placement placement) {
  if (!masks_usable(h) || h.width <= 0 || h.height == 0) return nullptr;
  const std::int64_t rows = h.height < 0 ? -h.height : h.height;
  const std::int64_t stride = row_bytes(h);
  const int in_bytes = h.bit_count / 8;
  std::unique_ptr<Surface> out = Surface::create(static_cast<int>(h.width),
                                                 static_cast<int>(rows), format, placement);
  if (!out || SDL_RWseek(rw, pixel_start(h), RW_SEEK_SET) < 0) return nullptr;
  const FieldChannel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
  const RgbPacker pack(format);
  const int out_bpp = format.bytes_per_pixel();
  std::vector<std::uint8_t> line(static_cast<std::size_t>(stride));
  for (std::int64_t r = 0; r < rows; ++r) {
    if (SDL_RWread(rw, line.data(), 1, line.size()) != line.size()) return nullptr;
    const std::int64_t y = h.height < 0 ? r : rows - 1 - r;
    std::uint8_t* dst = out->data() + y * out->pitch();
    for (int x = 0; x < h.width; ++x) {
      const std::uint32_t pixel = le(line.data() + x * in_bytes, in_bytes);
      store(dst, x, out_bpp,
            pack(red.eight_bits(pixel), green.eight_bits(pixel), blue.eight_bits(pixel)));
    }
  }
  return out;
}

std::unique_ptr<Surface> read(SDL_RWops* rw, const PixelFormat& format, Placement placement) {
  std::uint8_t head[kHeadBytes];
  const std::size_t got = SDL_RWread(rw, head, 1, sizeof head);
  const BmpHeader h = parse_header(head, got);
  const Sint64 file_size = SDL_RWsize(rw);
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || file_size < 0 || refuse_early(h, file_size)) {
    SDL_RWclose(rw);
    return nullptr;
  }
  const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
  // Bit fields with every mask 0 stand for the default layouts, which SDL reads.
  if (h.known && h.info_size != 12 && fields &&
      (h.masks[0] | h.masks[1] | h.masks[2] | h.masks[3]) != 0) {
    std::unique_ptr<Surface> out = decode_bit_fields(rw, h, format, placement);
    SDL_RWclose(rw);
    return out;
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

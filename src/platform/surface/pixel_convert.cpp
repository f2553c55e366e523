// Conversion of pixel blocks between direct-colour layouts, for presenting the back buffer.
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/surface/pixel_convert.h"

namespace platform {
namespace {

// Position and width of one colour channel inside a pixel.
struct Channel {
  int shift = 0;
  int bits = 0;
};

Channel channel_of(std::uint32_t mask) {
  if (mask == 0) return {};
  int shift = std::countr_zero(mask);
  return {shift, std::popcount(mask)};
}

bool contiguous(std::uint32_t mask) {
  if (mask == 0) return false;
  std::uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

bool layout_ok(const PixelFormat& f) {
  if (f.bits != 16 && f.bits != 24 && f.bits != 32) return false;
  std::uint32_t all = f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
  for (std::uint32_t m : {f.red_mask, f.green_mask, f.blue_mask}) {
    if (!contiguous(m) || (m & ~all) != 0) return false;
  }
  return (f.red_mask & f.green_mask) == 0 && (f.red_mask & f.blue_mask) == 0 &&
         (f.green_mask & f.blue_mask) == 0;
}

// Scales a channel value of `from` bits to `to` bits. Widening repeats the value's bits below
// themselves, so 0 stays 0 and the maximum becomes the new maximum (31 -> 255, 63 -> 255).
std::uint32_t scale(std::uint32_t v, int from, int to) {
  if (to <= from) return v >> (from - to);
  std::uint64_t out = 0;
  int filled = 0;
  while (filled < to) {
    out = (out << from) | v;
    filled += from;
  }
  return static_cast<std::uint32_t>(out >> (filled - to));
}

// One pixel's mapping from a source layout to a destination layout.
struct Mapping {
  Channel src[3];
  Channel dst[3];
  std::uint32_t fill = 0;

  Mapping(const PixelFormat& from, const PixelFormat& to, std::uint32_t fill_bits) {
    const std::uint32_t fm[3] = {from.red_mask, from.green_mask, from.blue_mask};
    const std::uint32_t tm[3] = {to.red_mask, to.green_mask, to.blue_mask};
    std::uint32_t channels = 0;
    for (int c = 0; c < 3; ++c) {
      src[c] = channel_of(fm[c]);
      dst[c] = channel_of(tm[c]);
      channels |= tm[c];
    }
    std::uint32_t all = to.bits == 32 ? 0xFFFFFFFFu : (1u << to.bits) - 1;
    fill = fill_bits & ~channels & all;
  }

  std::uint32_t map(std::uint32_t p) const {
    std::uint32_t out = fill;
    for (int c = 0; c < 3; ++c) {
      std::uint32_t v = (p >> src[c].shift) & ((1u << src[c].bits) - 1);
      out |= scale(v, src[c].bits, dst[c].bits) << dst[c].shift;
    }
    return out;
  }
};

std::uint32_t load(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  if (bytes == 2) {
    std::uint16_t s;
    std::memcpy(&s, p, 2);
    v = s;
  } else if (bytes == 3) {
    v = p[0] | (p[1] << 8) | (p[2] << 16);
  } else {
    std::memcpy(&v, p, 4);
  }
  return v;
}

void store(std::uint8_t* p, int bytes, std::uint32_t v) {
  if (bytes == 2) {
    std::uint16_t s = static_cast<std::uint16_t>(v);
    std::memcpy(p, &s, 2);
  } else if (bytes == 3) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
  } else {
    std::memcpy(p, &v, 4);
  }
}

// Lookup table from every 16-bit source value to its destination value. The presenter asks
// for the same pair of layouts every frame, so the last table built is kept.
struct Table16 {
  PixelFormat from, to;
  std::uint32_t fill = 0;
  std::unique_ptr<std::uint32_t[]> values;
};

Table16& table_cache() {
  static Table16 cache;
  return cache;
}

const std::uint32_t* table_for(const PixelFormat& from, const PixelFormat& to,
                               std::uint32_t fill_bits) {
  Table16& t = table_cache();
  if (!t.values || !(t.from == from) || !(t.to == to) || t.fill != fill_bits) {
    if (!t.values) t.values = std::make_unique<std::uint32_t[]>(65536);
    Mapping m(from, to, fill_bits);
    for (std::uint32_t p = 0; p < 65536; ++p) t.values[p] = m.map(p);
    t.from = from;
    t.to = to;
    t.fill = fill_bits;
  }
  return t.values.get();
}

bool is_xrgb8888(const PixelFormat& f) { return f == PixelFormat::xrgb8888(); }

bool aligned(const void* p, int pitch, std::size_t a) {
  return reinterpret_cast<std::uintptr_t>(p) % a == 0 && pitch % static_cast<int>(a) == 0;
}

// The common case: a 5-6-5 or 5-5-5 back buffer onto a 32-bit X-R-G-B window. Each channel is
// widened by repeating its top bits ((v << 3) | (v >> 2) for 5 bits, (v << 2) | (v >> 4) for 6),
// worked out in 16-bit lanes: blue and green form the low half of the output pixel, red and the
// fill bits the high half.
template <int GreenBits>
inline std::uint32_t pixel_16_to_xrgb(std::uint32_t p, std::uint32_t fill) {
  constexpr int kRedShift = 5 + GreenBits;
  std::uint32_t r = (p >> kRedShift) & 31;
  std::uint32_t g = (p >> 5) & ((1u << GreenBits) - 1);
  std::uint32_t b = p & 31;
  r = (r << 3) | (r >> 2);
  g = GreenBits == 6 ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2);
  b = (b << 3) | (b >> 2);
  return fill | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Sixteen pixels at a time where the processor has 256-bit integer vectors; gives back how many
// pixels of the row it did. The same 16-bit lane work as the SSE2 loop below.
template <int GreenBits>
__attribute__((target("avx2"))) int rows_16_to_xrgb_avx2(const std::uint16_t* s,
                                                         std::uint32_t* d, int width,
                                                         std::uint32_t fill, bool streaming) {
  const __m256i high_fill = _mm256_set1_epi16(static_cast<short>(fill >> 16));
  const __m256i m_f8 = _mm256_set1_epi16(0xF8), m_fc = _mm256_set1_epi16(0xFC);
  const __m256i m_07 = _mm256_set1_epi16(0x07), m_03 = _mm256_set1_epi16(0x03);
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    __m256i r, g;
    if constexpr (GreenBits == 6) {
      r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), m_f8),
                          _mm256_srli_epi16(p, 13));
      g = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 3), m_fc),
                          _mm256_and_si256(_mm256_srli_epi16(p, 9), m_03));
    } else {
      r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 7), m_f8),
                          _mm256_and_si256(_mm256_srli_epi16(p, 12), m_07));
      g = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 2), m_f8),
                          _mm256_and_si256(_mm256_srli_epi16(p, 7), m_07));
    }
    __m256i b = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 3), m_f8),
                                _mm256_and_si256(_mm256_srli_epi16(p, 2), m_07));
    __m256i low = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
    __m256i high = _mm256_or_si256(r, high_fill);
    // The unpacks work within each 128-bit half: put pixels 0-7 and 8-15 back in order.
    __m256i a = _mm256_unpacklo_epi16(low, high), c = _mm256_unpackhi_epi16(low, high);
    __m256i first = _mm256_permute2x128_si256(a, c, 0x20);
    __m256i second = _mm256_permute2x128_si256(a, c, 0x31);
    __m256i* out = reinterpret_cast<__m256i*>(d + x);
    if (streaming) {
      _mm256_stream_si256(out, first);
      _mm256_stream_si256(out + 1, second);
    } else {
      _mm256_storeu_si256(out, first);
      _mm256_storeu_si256(out + 1, second);
    }
  }
  return x;
}
#endif

//
// Rows go out with streaming stores when the destination is aligned for them: the window's
// memory is read next by the display server, not by us, so filling the cache with it (and
// first fetching the lines the server last read) only costs time.
template <int GreenBits>
void rows_16_to_xrgb(const std::uint8_t* src, int src_pitch, std::uint8_t* dst, int dst_pitch,
                     int width, int height, std::uint32_t fill) {
#if defined(__SSE2__)
  const bool streaming = width >= 16 && aligned(dst, dst_pitch, 32);
  static const bool use_avx2 = __builtin_cpu_supports("avx2");
#endif
  for (int y = 0; y < height; ++y) {
    const std::uint16_t* s =
        reinterpret_cast<const std::uint16_t*>(src + std::ptrdiff_t(y) * src_pitch);
    std::uint32_t* d = reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(y) * dst_pitch);
    int x = 0;
#if defined(__SSE2__)
    if (use_avx2) x = rows_16_to_xrgb_avx2<GreenBits>(s, d, width, fill, streaming);
    // Eight pixels at a time.
    const __m128i high_fill = _mm_set1_epi16(static_cast<short>(fill >> 16));
    const __m128i m_f8 = _mm_set1_epi16(0xF8), m_fc = _mm_set1_epi16(0xFC);
    const __m128i m_07 = _mm_set1_epi16(0x07), m_03 = _mm_set1_epi16(0x03);
    for (; x + 8 <= width; x += 8) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      __m128i r, g;
      if constexpr (GreenBits == 6) {
        r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), m_f8), _mm_srli_epi16(p, 13));
        g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), m_fc),
                         _mm_and_si128(_mm_srli_epi16(p, 9), m_03));
      } else {
        r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 7), m_f8),
                         _mm_and_si128(_mm_srli_epi16(p, 12), m_07));
        g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 2), m_f8),
                         _mm_and_si128(_mm_srli_epi16(p, 7), m_07));
      }
      __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), m_f8),
                               _mm_and_si128(_mm_srli_epi16(p, 2), m_07));
      __m128i low = _mm_or_si128(b, _mm_slli_epi16(g, 8));
      __m128i high = _mm_or_si128(r, high_fill);
      __m128i* out = reinterpret_cast<__m128i*>(d + x);
      if (streaming) {
        _mm_stream_si128(out, _mm_unpacklo_epi16(low, high));
        _mm_stream_si128(out + 1, _mm_unpackhi_epi16(low, high));
      } else {
        _mm_storeu_si128(out, _mm_unpacklo_epi16(low, high));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, high));
      }
    }
#endif
    for (; x < width; ++x) d[x] = pixel_16_to_xrgb<GreenBits>(s[x], fill);
  }
#if defined(__SSE2__)
  if (streaming) _mm_sfence();
#endif
}

void rows_by_table(const std::uint8_t* src, int src_pitch, std::uint8_t* dst, int dst_pitch,
                   int dst_bytes, int width, int height, const std::uint32_t* table) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = src + std::ptrdiff_t(y) * src_pitch;
    std::uint8_t* d = dst + std::ptrdiff_t(y) * dst_pitch;
    for (int x = 0; x < width; ++x) store(d + x * dst_bytes, dst_bytes, table[load(s + x * 2, 2)]);
  }
}

}  // namespace

bool can_convert(const PixelFormat& from, const PixelFormat& to) {
  return layout_ok(from) && layout_ok(to);
}

void convert_pixels(const std::uint8_t* src, int src_pitch, const PixelFormat& from,
                    std::uint8_t* dst, int dst_pitch, const PixelFormat& to, int width,
                    int height, std::uint32_t fill_bits) {
  if (width <= 0 || height <= 0 || !can_convert(from, to)) return;
  const int sb = from.bytes_per_pixel();
  const int db = to.bytes_per_pixel();
  Mapping probe(from, to, fill_bits);

  if (from == to && probe.fill == 0) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(dst + std::ptrdiff_t(y) * dst_pitch, src + std::ptrdiff_t(y) * src_pitch,
                  std::size_t(width) * db);
    }
    return;
  }
  if (sb == 2 && is_xrgb8888(to) && aligned(src, src_pitch, 2) && aligned(dst, dst_pitch, 4)) {
    if (from == PixelFormat::rgb565()) {
      rows_16_to_xrgb<6>(src, src_pitch, dst, dst_pitch, width, height, probe.fill);
      return;
    }
    if (from == PixelFormat::rgb555()) {
      rows_16_to_xrgb<5>(src, src_pitch, dst, dst_pitch, width, height, probe.fill);
      return;
    }
  }
  if (sb == 2) {
    rows_by_table(src, src_pitch, dst, dst_pitch, db, width, height,
                  table_for(from, to, fill_bits));
    return;
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* s = src + std::ptrdiff_t(y) * src_pitch;
    std::uint8_t* d = dst + std::ptrdiff_t(y) * dst_pitch;
    for (int x = 0; x < width; ++x) store(d + x * db, db, probe.map(load(s + x * sb, sb)));
  }
}

namespace {

// Spreads the first `width` pixels of a row over width * scale pixels, from the right end so
// that no pixel is overwritten before it is read.
// Rows need not be aligned to the pixel size, so pixels move through memcpy.
template <typename Pixel>
void widen_row(std::uint8_t* row, int width, int scale) {
  for (int x = width - 1; x >= 0; --x) {
    Pixel v;
    std::memcpy(&v, row + std::ptrdiff_t(x) * sizeof(Pixel), sizeof(Pixel));
    std::uint8_t* out = row + std::ptrdiff_t(x) * scale * sizeof(Pixel);
    for (int k = 0; k < scale; ++k) std::memcpy(out + k * sizeof(Pixel), &v, sizeof(Pixel));
  }
}

void widen_row_24(std::uint8_t* row, int width, int scale) {
  for (int x = width - 1; x >= 0; --x) {
    std::uint8_t v[3];
    std::memcpy(v, row + std::ptrdiff_t(x) * 3, 3);
    for (int k = scale - 1; k >= 0; --k) std::memcpy(row + (std::ptrdiff_t(x) * scale + k) * 3, v, 3);
  }
}

}  // namespace

void convert_pixels_scaled(const std::uint8_t* src, int src_pitch, const PixelFormat& from,
                           std::uint8_t* dst, int dst_pitch, const PixelFormat& to, int width,
                           int height, int scale, std::uint32_t fill_bits) {
  if (scale <= 1) {
    convert_pixels(src, src_pitch, from, dst, dst_pitch, to, width, height, fill_bits);
    return;
  }
  if (width <= 0 || height <= 0 || !can_convert(from, to)) return;
  const int dbytes = to.bytes_per_pixel();
  const std::size_t row_bytes = std::size_t(width) * std::size_t(scale) * std::size_t(dbytes);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = dst + std::ptrdiff_t(y) * scale * dst_pitch;
    convert_pixels(src + std::ptrdiff_t(y) * src_pitch, src_pitch, from, row, dst_pitch, to, width,
                   1, fill_bits);
    switch (dbytes) {
      case 2: widen_row<std::uint16_t>(row, width, scale); break;
      case 3: widen_row_24(row, width, scale); break;
      default: widen_row<std::uint32_t>(row, width, scale); break;
    }
    for (int k = 1; k < scale; ++k) std::memcpy(row + std::ptrdiff_t(k) * dst_pitch, row, row_bytes);
  }
}

}  // namespace platform

// Inner loops of the surface layer, one tight loop per pixel size.
#include "platform/surface/blitters.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

namespace platform::blit {
namespace {

// The per-pixel loop reads every pixel of the rectangle; the span copy pays per span. Pictures
// with more than one span per this many pixels of area (key pixels scattered through them) are
// cheaper pixel by pixel; sparse pictures with short spans (thin rings) are not.
constexpr std::uint64_t kPixelsPerSpan = 12;

// Written as a select rather than a branch so that the compiler turns it into vector compares:
// one load of each side, one compare, one blend, one store per group of pixels.
template <class P>
void keyed_rows(const Copy& c, P key) {
  const std::uint8_t* s = c.src;
  std::uint8_t* d = c.dst;
  for (int y = 0; y < c.height; ++y) {
    const P* sp = reinterpret_cast<const P*>(s);
    P* dp = reinterpret_cast<P*>(d);
    for (int x = 0; x < c.width; ++x) {
      P v = sp[x];
      dp[x] = v == key ? dp[x] : v;
    }
    s += c.src_pitch;
    d += c.dst_pitch;
  }
}

template <class P>
void fill_rows(std::uint8_t* dst, int pitch, int width, int height, P value) {
  for (int y = 0; y < height; ++y) {
    std::fill_n(reinterpret_cast<P*>(dst), width, value);
    dst += pitch;
  }
}

template <class P>
void scale_rows(const Scale& s, bool use_key, P key) {
  // Source column of every written destination column, computed once per call.
  std::vector<int> column(static_cast<std::size_t>(s.cx1 - s.cx0));
  for (int dx = s.cx0; dx < s.cx1; ++dx) {
    column[dx - s.cx0] = static_cast<int>((2LL * dx + 1) * s.sw / (2LL * s.dw));
  }
  std::uint8_t* d = s.dst;
  for (int dy = s.cy0; dy < s.cy1; ++dy) {
    int sy = static_cast<int>((2LL * dy + 1) * s.sh / (2LL * s.dh));
    const P* sp = reinterpret_cast<const P*>(s.src + static_cast<std::ptrdiff_t>(sy) * s.src_pitch);
    P* dp = reinterpret_cast<P*>(d);
    const int n = s.cx1 - s.cx0;
    if (use_key) {
      for (int i = 0; i < n; ++i) {
        P v = sp[column[i]];
        if (v != key) dp[i] = v;
      }
    } else {
      for (int i = 0; i < n; ++i) dp[i] = sp[column[i]];
    }
    d += s.dst_pitch;
  }
}

template <class P>
void build_runs_of(const std::uint8_t* pixels, int pitch, int width, int height, P key,
                   KeyRuns* out) {
  out->full_width = width;
  out->row_start.assign(static_cast<std::size_t>(height) + 1, 0);
  out->spans.clear();
  out->opaque_pixels = 0;
  for (int y = 0; y < height; ++y) {
    out->row_start[y] = static_cast<std::uint32_t>(out->spans.size());
    const P* row = reinterpret_cast<const P*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
    int x = 0;
    while (x < width) {
      while (x < width && row[x] == key) ++x;
      if (x == width) break;
      int begin = x;
      while (x < width && row[x] != key) ++x;
      out->spans.push_back({static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(x)});
      out->opaque_pixels += static_cast<std::uint64_t>(x - begin);
    }
  }
  out->row_start[height] = static_cast<std::uint32_t>(out->spans.size());
  out->scattered = out->spans.size() * kPixelsPerSpan >
                   static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

// Spans are mostly short: fixed-size moves inline beat a call to memcpy; long ones go to memcpy.
// n is a multiple of 2. Shorter than a block, the first and the last few bytes are moved
// (overlapping in the middle), so there is no loop.
__attribute__((always_inline)) inline void copy_small(std::uint8_t* d, const std::uint8_t* s,
                                                      std::size_t n) {
  if (n >= 16) {
    std::memcpy(d, s, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(d, s, 2);
  }
}

struct SpanCopyBase {
  __attribute__((always_inline)) static void copy(std::uint8_t* d, const std::uint8_t* s,
                                                  std::size_t n) {
    if (n > 256) {
      std::memcpy(d, s, n);
    } else if (n >= 32) {
      std::size_t i = 0;
      for (; i + 32 <= n; i += 32) std::memcpy(d + i, s + i, 32);
      if (i != n) std::memcpy(d + n - 32, s + n - 32, 32);
    } else {
      copy_small(d, s, n);
    }
  }
};

// The same with 32-byte moves, for processors that have them.
struct SpanCopyAvx2 {
  __attribute__((target("avx2"))) static void copy(std::uint8_t* d, const std::uint8_t* s,
                                                   std::size_t n) {
    if (n > 256) {
      std::memcpy(d, s, n);
    } else if (n >= 32) {
      std::size_t i = 0;
      for (; i + 32 <= n; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
      }
      if (i != n) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32)));
      }
    } else {
      copy_small(d, s, n);
    }
  }
};

}  // namespace

void copy_opaque(const Copy& c, int bytes_per_pixel) {
  const std::size_t row = static_cast<std::size_t>(c.width) * bytes_per_pixel;
  if (row == 0) return;
  // Whole surfaces with matching tight pitches go in one piece.
  if (c.src_pitch == c.dst_pitch && static_cast<std::size_t>(c.src_pitch) == row) {
    std::memcpy(c.dst, c.src, row * c.height);
    return;
  }
  const std::uint8_t* s = c.src;
  std::uint8_t* d = c.dst;
  for (int y = 0; y < c.height; ++y) {
    std::memcpy(d, s, row);
    s += c.src_pitch;
    d += c.dst_pitch;
  }
}

void move_opaque(const Copy& c, int bytes_per_pixel) {
  const std::size_t row = static_cast<std::size_t>(c.width) * bytes_per_pixel;
  if (row == 0 || c.height == 0) return;
  if (c.dst > c.src) {
    // Destination below the source: copy from the last row up.
    for (int y = c.height - 1; y >= 0; --y) {
      std::memmove(c.dst + static_cast<std::ptrdiff_t>(y) * c.dst_pitch,
                   c.src + static_cast<std::ptrdiff_t>(y) * c.src_pitch, row);
    }
  } else {
    for (int y = 0; y < c.height; ++y) {
      std::memmove(c.dst + static_cast<std::ptrdiff_t>(y) * c.dst_pitch,
                   c.src + static_cast<std::ptrdiff_t>(y) * c.src_pitch, row);
    }
  }
}

void copy_keyed(const Copy& c, int bytes_per_pixel, std::uint32_t key) {
  if (bytes_per_pixel == 2) {
    keyed_rows<std::uint16_t>(c, static_cast<std::uint16_t>(key));
  } else {
    keyed_rows<std::uint32_t>(c, key);
  }
}

namespace {

// Flattened into each of the two entry points below, so the span copies inline into the loop.
template <class SpanCopy>
void copy_runs_with(const Copy& c, int bpp, const KeyRuns& runs, int src_x, int src_y) {
  const int x_end = src_x + c.width;
  const std::uint8_t* s = c.src;
  std::uint8_t* d = c.dst;
  const Span* spans = runs.spans.data();
  const std::uint32_t* rows = runs.row_start.data() + src_y;
  if (src_x == 0 && runs.full_width == c.width) {
    // The whole width: every span is drawn as it stands.
    for (int y = 0; y < c.height; ++y) {
      for (const Span *span = spans + rows[y], *last = spans + rows[y + 1]; span != last; ++span) {
        SpanCopy::copy(d + span->begin * bpp, s + span->begin * bpp,
                  static_cast<std::size_t>(span->end - span->begin) * bpp);
      }
      s += c.src_pitch;
      d += c.dst_pitch;
    }
    return;
  }
  for (int y = 0; y < c.height; ++y) {
    const Span* span = spans + rows[y];
    const Span* last = spans + rows[y + 1];
    // Skip the spans that end left of the rectangle: a binary search on wide rows, a few steps on
    // narrow ones.
    if (last - span > 8) {
      span = std::upper_bound(span, last, src_x,
                              [](int x, const Span& sp) { return x < static_cast<int>(sp.end); });
    } else {
      while (span != last && span->end <= src_x) ++span;
    }
    for (; span != last && span->begin < x_end; ++span) {
      const int b = std::max<int>(span->begin, src_x);
      const int e = std::min<int>(span->end, x_end);
      SpanCopy::copy(d + static_cast<std::ptrdiff_t>(b - src_x) * bpp,
                s + static_cast<std::ptrdiff_t>(b - src_x) * bpp,
                static_cast<std::size_t>(e - b) * bpp);
    }
    s += c.src_pitch;
    d += c.dst_pitch;
  }
}

__attribute__((target("avx2"), flatten)) void copy_runs_avx2(const Copy& c, int bpp, const KeyRuns& runs,
                                                   int src_x, int src_y) {
  copy_runs_with<SpanCopyAvx2>(c, bpp, runs, src_x, src_y);
}

__attribute__((flatten)) void copy_runs_base(const Copy& c, int bpp, const KeyRuns& runs,
                                             int src_x, int src_y) {
  copy_runs_with<SpanCopyBase>(c, bpp, runs, src_x, src_y);
}

}  // namespace

namespace {
bool wide_moves = __builtin_cpu_supports("avx2");
}  // namespace

bool use_wide_moves(bool on) {
  const bool before = wide_moves;
  wide_moves = on && __builtin_cpu_supports("avx2");
  return before;
}

void copy_runs(const Copy& c, int bpp, const KeyRuns& runs, int src_x, int src_y) {
  if (wide_moves) {
    copy_runs_avx2(c, bpp, runs, src_x, src_y);
  } else {
    copy_runs_base(c, bpp, runs, src_x, src_y);
  }
}

void build_runs(const std::uint8_t* pixels, int pitch, int width, int height, int bytes_per_pixel,
                std::uint32_t key, KeyRuns* out) {
  if (bytes_per_pixel == 2) {
    build_runs_of<std::uint16_t>(pixels, pitch, width, height, static_cast<std::uint16_t>(key),
                                 out);
  } else {
    build_runs_of<std::uint32_t>(pixels, pitch, width, height, key, out);
  }
}

void fill(std::uint8_t* dst, int pitch, int width, int height, int bytes_per_pixel,
          std::uint32_t pixel) {
  const std::size_t row = static_cast<std::size_t>(width) * bytes_per_pixel;
  if (row == 0 || height == 0) return;
  // A value whose bytes are all equal (0, white in 8888, 0xFFFF) is a plain memset.
  const bool bytes_equal =
      bytes_per_pixel == 2 ? ((pixel & 0xFF) == ((pixel >> 8) & 0xFF))
                           : (pixel == (pixel & 0xFF) * 0x01010101u);
  if (bytes_equal) {
    if (static_cast<std::size_t>(pitch) == row) {
      std::memset(dst, static_cast<int>(pixel & 0xFF), row * height);
      return;
    }
    for (int y = 0; y < height; ++y) {
      std::memset(dst, static_cast<int>(pixel & 0xFF), row);
      dst += pitch;
    }
    return;
  }
  if (bytes_per_pixel == 2) {
    fill_rows<std::uint16_t>(dst, pitch, width, height, static_cast<std::uint16_t>(pixel));
  } else {
    fill_rows<std::uint32_t>(dst, pitch, width, height, pixel);
  }
}

void scale(const Scale& s, int bytes_per_pixel, bool use_key, std::uint32_t key) {
  if (s.cx1 <= s.cx0 || s.cy1 <= s.cy0) return;
  if (bytes_per_pixel == 2) {
    scale_rows<std::uint16_t>(s, use_key, static_cast<std::uint16_t>(key));
  } else {
    scale_rows<std::uint32_t>(s, use_key, key);
  }
}

}  // namespace platform::blit
